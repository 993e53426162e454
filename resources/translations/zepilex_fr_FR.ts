<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>BackupWarningConfirmation</name>
    <message>
        <source>Regarding the Risks of No Backup</source>
        <translation>Les risques de l’absence de sauvegarde</translation>
    </message>
    <message>
        <source>Dear user, you have chosen not to make backups during this system upgrade. Here, we strongly recommend that you understand the possible risks associated with this choice:&lt;p&gt;&lt;span style=&quot;color:white;background:rgba(255,128,0,180);&quot;&gt;Risk of Data Loss&lt;/span&gt; If something unexpected happens during the system upgrade process, such as power failure, upgrade program error, software compatibility issues, etc., it may cause your current system files, settings, application data and other important information to be lost or damaged. Since you do not choose to backup, you will not be able to recover these data through the backup file, which may cause irreparable damage to you.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot;color:white;background:rgba(255,128,0,180);&quot;&gt;Difficulty in system rollback&lt;/span&gt; Usually, if there is any problem with the system after upgrade, we can roll back the system to the state before upgrade by using the backup file to ensure the stability and normal use of the system. However, without backup, system rollback will become very complicated and difficult to realize, you may need to spend a lot of time and effort to reinstall the system and recover data, which may cause great inconvenience to your work and life.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot;color:white;background:rgba(255,128,0,180);&quot;&gt;Responsibility&lt;/span&gt; Once you choose not to backup and any subsequent problems caused by not backing up, you will be responsible for it. We will try our best to provide you with technical support and assistance, but the consequences of not being able to recover your data or roll back your system due to lack of backup files are beyond our control.&lt;/p&gt;&lt;p&gt;We understand that the backup operation may take up some of your time and storage space, but in order to protect your data security and system stability, we still strongly recommend that you take a backup before upgrading your system. If you have questions or need help with the backup operation, please feel free to consult our help documentation or contact our customer service.&lt;/p&gt;</source>
        <translation>Cher utilisateur, vous avez choisi de ne pas faire de sauvegarde pendant cette mise à niveau du système. Nous vous recommandons vivement de prendre connaissance des risques liés à ce choix :&lt;p&gt;&lt;span style=&quot;color:white;background:rgba(255,128,0,180);&quot;&gt;Risque de perte de données&lt;/span&gt; Si un incident survient pendant la mise à niveau (coupure de courant, erreur du programme de mise à niveau, incompatibilité logicielle, etc.), vos fichiers système, réglages, données d’applications et autres informations importantes peuvent être perdus ou endommagés. Faute de sauvegarde, vous ne pourrez pas récupérer ces données, ce qui peut vous causer un préjudice irréparable.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot;color:white;background:rgba(255,128,0,180);&quot;&gt;Retour arrière difficile&lt;/span&gt; Habituellement, si le système présente un problème après la mise à niveau, la sauvegarde permet de le ramener à son état d’avant la mise à niveau afin qu’il reste stable et utilisable. Sans sauvegarde, ce retour arrière devient très compliqué, voire impossible : vous devrez peut-être consacrer beaucoup de temps et d’efforts à réinstaller le système et à récupérer vos données, ce qui peut fortement perturber votre travail et votre quotidien.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot;color:white;background:rgba(255,128,0,180);&quot;&gt;Responsabilité&lt;/span&gt; Si vous choisissez de ne pas faire de sauvegarde, les problèmes qui en découlent relèvent de votre responsabilité. Nous ferons de notre mieux pour vous apporter une assistance technique, mais l’impossibilité de récupérer vos données ou de revenir en arrière faute de sauvegarde échappe à notre contrôle.&lt;/p&gt;&lt;p&gt;Nous savons qu’une sauvegarde demande un peu de temps et d’espace de stockage, mais pour protéger vos données et la stabilité du système, nous vous recommandons vivement d’en faire une avant de mettre à niveau votre système. Pour toute question ou aide sur la sauvegarde, consultez notre documentation ou contactez notre service client.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>I have read the above, am aware of the consequences and voluntarily accept the risk</source>
        <translation>J’ai lu ce qui précède, je connais les conséquences et j’accepte le risque de mon plein gré</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Attention Please</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>If you wish to proceed, please read and confirm the content above first.</source>
        <translation>Pour continuer, lisez d’abord le contenu ci-dessus et confirmez-le.</translation>
    </message>
</context>
<context>
    <name>ExtractInternalData</name>
    <message>
        <source>Extract Internal Data</source>
        <translation>Extraire les données internes</translation>
    </message>
    <message>
        <source>Saved Location</source>
        <translation>Emplacement d’enregistrement</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Parcourir…</translation>
    </message>
    <message>
        <source>Extract Passsword</source>
        <translation>Mot de passe d’extraction</translation>
    </message>
    <message>
        <source>Extarct Target</source>
        <translation>Cible de l’extraction</translation>
    </message>
    <message>
        <source>Start Extract</source>
        <translation>Lancer l’extraction</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Choose Directory</source>
        <translation>Choisir un répertoire</translation>
    </message>
    <message>
        <source> - The extraction target location is not set.</source>
        <translation> - L’emplacement cible de l’extraction n’est pas défini.</translation>
    </message>
    <message>
        <source> - No extraction key entered.</source>
        <translation> - Aucune clé d’extraction saisie.</translation>
    </message>
    <message>
        <source>Attention Please</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>There are some errors in the form</source>
        <translation>Le formulaire contient des erreurs</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Hide Password</source>
        <translation>Masquer le mot de passe</translation>
    </message>
    <message>
        <source>Show Password</source>
        <translation>Afficher le mot de passe</translation>
    </message>
</context>
<context>
    <name>FileViewer</name>
    <message>
        <source>The viewer ended abnormally.</source>
        <translation>Le visionneur s&apos;est arrêté anormalement.</translation>
    </message>
    <message>
        <source>The viewer ended with the exit status %1.</source>
        <translation>Le visionneur s&apos;est terminé avec le code de sortie %1.</translation>
    </message>
    <message>
        <source>The viewer could not open this file, you can check this file yourself.</source>
        <translation>Le visionneur n&apos;a pas pu ouvrir ce fichier, vous pouvez le consulter vous-même.</translation>
    </message>
    <message>
        <source>The program was started by the administrator without a desktop user, and no viewer is ever run with administrator rights, you can check this file yourself.</source>
        <translation>Le programme a été lancé par l&apos;administrateur sans utilisateur de bureau, et aucun visionneur n&apos;est jamais exécuté avec les droits d&apos;administrateur, vous pouvez consulter ce fichier vous-même.</translation>
    </message>
    <message>
        <source>The viewer could not be started, you can check this file yourself.</source>
        <translation>Le visionneur n&apos;a pas pu être lancé, vous pouvez consulter ce fichier vous-même.</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>Astuce</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Copy File Path</source>
        <translation>Copier le chemin du fichier</translation>
    </message>
    <message>
        <source>Successful</source>
        <translation>Réussi</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>Installer</name>
    <message>
        <source>Initializing Dravi Security Update installer...</source>
        <translation>Initialisation du programme d’installation des mises à jour de sécurité Dravi…</translation>
    </message>
    <message>
        <source>System Update Installation Wizard</source>
        <translation>Assistant d’installation des mises à jour du système</translation>
    </message>
    <message>
        <source>Technical Details</source>
        <translation>Détails techniques</translation>
    </message>
    <message>
        <source>Technical Details.</source>
        <translation>Détails techniques.</translation>
    </message>
    <message>
        <source>Prepare for Installation</source>
        <translation>Préparer l’installation</translation>
    </message>
    <message>
        <source>Prepare for Installation.</source>
        <translation>Préparer l’installation.</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Start Installation</source>
        <translation>Lancer l’installation</translation>
    </message>
    <message>
        <source>Retry Installation</source>
        <translation>Relancer l’installation</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Accueil</translation>
    </message>
    <message>
        <source>View Report</source>
        <translation>Voir le rapport</translation>
    </message>
    <message>
        <source>View Log</source>
        <translation>Voir le journal</translation>
    </message>
    <message>
        <source>Installation Completed</source>
        <translation>Installation terminée</translation>
    </message>
    <message>
        <source>Error Occurred</source>
        <translation>Erreur survenue</translation>
    </message>
    <message>
        <source>License</source>
        <translation>Licence</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>Modules</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Sauvegarde</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>Alimentation</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Remarques</translation>
    </message>
    <message>
        <source>No Category</source>
        <translation>Sans catégorie</translation>
    </message>
    <message>
        <source>No Group</source>
        <translation>Sans groupe</translation>
    </message>
    <message>
        <source>This process does not allow interruptions</source>
        <translation>Ce processus ne doit pas être interrompu</translation>
    </message>
    <message>
        <source>This is an atomic process, if interruption occurs, it will cause unpredictable results (e.g., the system can not be used normally, data corruption or loss, etc.), please do not use your computer until the upgrade is completed. In case of failure or problem, please contact Dravi Software technical team.</source>
        <translation>Ce processus est atomique : une interruption aurait des conséquences imprévisibles (système inutilisable, données endommagées ou perdues, etc.). N’utilisez pas votre ordinateur avant la fin de la mise à niveau. En cas d’échec ou de problème, contactez l’équipe technique de Dravi Software.</translation>
    </message>
    <message>
        <source>I already know</source>
        <translation>J’ai compris</translation>
    </message>
    <message>
        <source>Attention Please</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>Missing Backup Save Location</source>
        <translation>Emplacement de sauvegarde manquant</translation>
    </message>
    <message>
        <source>You chose to customize the backup save location, but did not set a directory to save to.</source>
        <translation>Vous avez choisi un emplacement de sauvegarde personnalisé, mais sans indiquer de répertoire.</translation>
    </message>
    <message>
        <source>Select Backup Save Location</source>
        <translation>Choisir l’emplacement de sauvegarde</translation>
    </message>
    <message>
        <source>Checking Backup Save Loaction Status</source>
        <translation>Vérification de l’état de l’emplacement de sauvegarde</translation>
    </message>
    <message>
        <source>just a moment...</source>
        <translation>un instant…</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Copy Detail</source>
        <translation>Copier les détails</translation>
    </message>
    <message>
        <source>Successful</source>
        <translation>Réussi</translation>
    </message>
    <message>
        <source>The information has been copied to the clipboard</source>
        <translation>Les informations ont été copiées dans le presse-papiers</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Selecting the backup save path</source>
        <translation>Choix du chemin de sauvegarde</translation>
    </message>
    <message>
        <source>Catalog does not exist or device is not ready</source>
        <translation>Le répertoire n’existe pas ou le périphérique n’est pas prêt</translation>
    </message>
    <message>
        <source>Please check if the selected directory exists, or if the device where the directory is located is mounted correctly, and then retry this procedure.</source>
        <translation>Vérifiez que le répertoire choisi existe ou que le périphérique qui le contient est monté correctement, puis recommencez.</translation>
    </message>
    <message>
        <source>The selected path is located on an external device</source>
        <translation>Le chemin choisi se trouve sur un périphérique externe</translation>
    </message>
    <message>
        <source>The custom location only supports backup to local disk, please reselect the backup location.</source>
        <translation>L’emplacement personnalisé n’accepte que les disques locaux ; choisissez un autre emplacement de sauvegarde.</translation>
    </message>
    <message>
        <source>The selected catalog is read-only</source>
        <translation>Le répertoire choisi est en lecture seule</translation>
    </message>
    <message>
        <source>Make sure that the selected directory is writable, and then retry this procedure.</source>
        <translation>Assurez-vous que le répertoire choisi est accessible en écriture, puis recommencez.</translation>
    </message>
    <message>
        <source>Power adapter is connected.</source>
        <translation>L’adaptateur secteur est branché.</translation>
    </message>
    <message>
        <source>Please plug in the power adapter for your device.</source>
        <translation>Branchez l’adaptateur secteur de votre appareil.</translation>
    </message>
    <message>
        <source>Before continuing with the installation process, check the button at the bottom of the page to agree to the Installation License Agreement.</source>
        <translation>Avant de poursuivre l’installation, cochez la case en bas de la page pour accepter le contrat de licence d’installation.</translation>
    </message>
    <message>
        <source>All available modules have been installed in the current system environment.</source>
        <translation>Tous les modules disponibles sont déjà installés sur ce système.</translation>
    </message>
    <message>
        <source>Select at least one group to continue installation.</source>
        <translation>Sélectionnez au moins un groupe pour poursuivre l’installation.</translation>
    </message>
    <message>
        <source>Metadata Exception.</source>
        <translation>Anomalie des métadonnées.</translation>
    </message>
    <message>
        <source>This update cannot be installed on the current system, please reboot to a normal environment and try the installation again.</source>
        <translation>Cette mise à jour ne peut pas être installée sur le système actuel ; redémarrez dans un environnement normal et relancez l’installation.</translation>
    </message>
    <message>
        <source>Currently in LiveCD environment</source>
        <translation>Environnement LiveCD en cours</translation>
    </message>
    <message>
        <source>Currently in Power Down Protection environment</source>
        <translation>Environnement de protection contre les coupures de courant en cours</translation>
    </message>
    <message>
        <source>This update has been installed on the current system.</source>
        <translation>Cette mise à jour est déjà installée sur le système.</translation>
    </message>
    <message>
        <source>Installation Time: </source>
        <translation>Date d’installation : </translation>
    </message>
    <message>
        <source>%1 Architecture Mismatch</source>
        <translation>%1 : architecture incompatible</translation>
    </message>
    <message>
        <source>It has been detected that your device is not connected to the power adapter. This might cause the installation process to be interrupted due to insufficient battery power. Please confirm whether you want to continue?</source>
        <translation>Votre appareil n’est pas branché sur l’adaptateur secteur : l’installation risque d’être interrompue faute de batterie. Voulez-vous vraiment continuer ?</translation>
    </message>
    <message>
        <source>Please connect the power adapter for this device.</source>
        <translation>Branchez l’adaptateur secteur de cet appareil.</translation>
    </message>
    <message>
        <source>Acquiring System Information</source>
        <translation>Récupération des informations système</translation>
    </message>
    <message>
        <source>Unable to Acquire System Information</source>
        <translation>Impossible de récupérer les informations système</translation>
    </message>
    <message>
        <source>Cpoy Detail</source>
        <translation>Copier les détails</translation>
    </message>
    <message>
        <source>Checking the system version and status...</source>
        <translation>Vérification de la version et de l’état du système…</translation>
    </message>
    <message>
        <source>Checking the basic installation conditions is underway...</source>
        <translation>Vérification des conditions d’installation de base…</translation>
    </message>
    <message>
        <source>Just a moment...</source>
        <translation>Un instant…</translation>
    </message>
    <message>
        <source>Loading %1 Data</source>
        <translation>Chargement des données : %1</translation>
    </message>
    <message>
        <source>File Open Failed</source>
        <translation>Échec de l’ouverture du fichier</translation>
    </message>
    <message>
        <source>Secret Key Error or Corrupted File</source>
        <translation>Clé incorrecte ou fichier endommagé</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Protected %1</source>
        <translation>%1 protégé</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Valider</translation>
    </message>
    <message>
        <source>Enter the secret key to unlock.</source>
        <translation>Saisissez la clé pour déverrouiller.</translation>
    </message>
    <message>
        <source>Show Password</source>
        <translation>Afficher le mot de passe</translation>
    </message>
    <message>
        <source>Hide Password</source>
        <translation>Masquer le mot de passe</translation>
    </message>
    <message>
        <source>Loading Data</source>
        <translation>Chargement des données</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>The log has been copied to the clipboard</source>
        <translation>Le journal a été copié dans le presse-papiers</translation>
    </message>
    <message>
        <source>[Installed] </source>
        <translation>[Installé] </translation>
    </message>
    <message>
        <source>Select all module</source>
        <translation>Sélectionner tous les modules</translation>
    </message>
    <message>
        <source>No modules to check</source>
        <translation>Aucun module à cocher</translation>
    </message>
    <message>
        <source>This module does not require installation</source>
        <translation>Ce module n’a pas besoin d’être installé</translation>
    </message>
    <message>
        <source>This module is already installed on your computer, no need to install it again</source>
        <translation>Ce module est déjà installé sur votre ordinateur ; inutile de le réinstaller</translation>
    </message>
    <message>
        <source>Name: </source>
        <translation>Nom : </translation>
    </message>
    <message>
        <source>Size: </source>
        <translation>Taille : </translation>
    </message>
    <message>
        <source>Installed Size: </source>
        <translation>Taille installée : </translation>
    </message>
    <message>
        <source>Description: </source>
        <translation>Description : </translation>
    </message>
    <message>
        <source>Package List: </source>
        <translation>Liste des paquets : </translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>The component information has been copied to the clipboard.</source>
        <translation>Les informations du composant ont été copiées dans le presse-papiers.</translation>
    </message>
    <message>
        <source>Patch</source>
        <translation>Correctif</translation>
    </message>
    <message>
        <source>What&apos;s New</source>
        <translation>Nouveautés</translation>
    </message>
    <message>
        <source>I have read and agree to the Installation License</source>
        <translation>J’ai lu et j’accepte la licence d’installation</translation>
    </message>
    <message>
        <source>Now, let&apos;s select the components that need to be installed.</source>
        <translation>Choisissons maintenant les composants à installer.</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Informations</translation>
    </message>
    <message>
        <source>Reverse Selection</source>
        <translation>Inverser la sélection</translation>
    </message>
    <message>
        <source>Select All/No Selection</source>
        <translation>Tout sélectionner / ne rien sélectionner</translation>
    </message>
    <message>
        <source>Before installation, we will walk you through the creation of a DraviOS snapshot. This step is essential to keep your data safe and prevent possible surprises during the installation process. Backup will help you quickly restore your system to a stable state when needed to maximize the security of your data.</source>
        <translation>Avant l’installation, nous allons vous guider dans la création d’un instantané de DraviOS. Cette étape est essentielle pour protéger vos données et prévenir les mauvaises surprises pendant l’installation. La sauvegarde vous permettra de ramener rapidement le système à un état stable si nécessaire, pour une sécurité maximale de vos données.</translation>
    </message>
    <message>
        <source>Backup Options</source>
        <translation>Options de sauvegarde</translation>
    </message>
    <message>
        <source>Default Backup Location</source>
        <translation>Emplacement de sauvegarde par défaut</translation>
    </message>
    <message>
        <source>Customize the Backup Save Location</source>
        <translation>Choisir l’emplacement de sauvegarde</translation>
    </message>
    <message>
        <source>No backup</source>
        <translation>Pas de sauvegarde</translation>
    </message>
    <message>
        <source>Current system does not have a backup partition</source>
        <translation>Le système actuel n’a pas de partition de sauvegarde</translation>
    </message>
    <message>
        <source>Backup Save Location</source>
        <translation>Emplacement de sauvegarde</translation>
    </message>
    <message>
        <source>Custom location backup only supports backup to local disk, please make sure to save the backup file properly in order to roll back this upgrade if needed.</source>
        <translation>La sauvegarde à un emplacement personnalisé n’accepte que les disques locaux ; conservez soigneusement le fichier de sauvegarde pour pouvoir revenir sur cette mise à niveau si besoin.</translation>
    </message>
    <message>
        <source>You have chosen not to back up, please be aware that this may result in the inability to roll back the upgrade or restore data if the system upgrade fails.</source>
        <translation>Vous avez choisi de ne pas faire de sauvegarde : si la mise à niveau échoue, il pourra être impossible de revenir en arrière ou de récupérer les données.</translation>
    </message>
    <message>
        <source>To ensure smooth completion of the installation and to avoid installation failures or unplanned interruptions due to insufficient power, be sure to plug the device into the power adapter and keep it plugged in throughout.</source>
        <translation>Pour que l’installation se termine sans encombre et éviter un échec ou une interruption par manque de batterie, branchez l’appareil sur l’adaptateur secteur et laissez-le branché pendant toute l’opération.</translation>
    </message>
    <message>
        <source>Everything is ready</source>
        <translation>Tout est prêt</translation>
    </message>
    <message>
        <source>Click the &lt;span style=&quot;font-weight:bold;color:rgb(70,70,70);&quot;&gt;&amp;nbsp;&quot;Start Installation&quot;&amp;nbsp;&lt;/span&gt; button to start the installation process.</source>
        <translation>Cliquez sur le bouton &lt;span style=&quot;font-weight:bold;color:rgb(70,70,70);&quot;&gt;&amp;nbsp;« Lancer l’installation »&amp;nbsp;&lt;/span&gt; pour commencer l’installation.</translation>
    </message>
    <message>
        <source>Map View</source>
        <comment>installing</comment>
        <translation>Vue en carte</translation>
    </message>
    <message>
        <source>Log View</source>
        <comment>installing</comment>
        <translation>Vue du journal</translation>
    </message>
    <message>
        <source>Click the &lt;span style=&quot;font-weight:bold;color:rgb(70,70,70);&quot;&gt;&amp;nbsp;&quot;View Report&quot;&amp;nbsp;&lt;/span&gt; button to view the installation report.</source>
        <translation>Cliquez sur le bouton &lt;span style=&quot;font-weight:bold;color:rgb(70,70,70);&quot;&gt;&amp;nbsp;« Voir le rapport »&amp;nbsp;&lt;/span&gt; pour afficher le rapport d’installation.</translation>
    </message>
    <message>
        <source>Click the &lt;span style=&quot;font-weight:bold;color:rgb(70,70,70);&quot;&gt;&amp;nbsp;&quot;View Log&quot;&amp;nbsp;&lt;/span&gt; button to view the installation log.</source>
        <translation>Cliquez sur le bouton &lt;span style=&quot;font-weight:bold;color:rgb(70,70,70);&quot;&gt;&amp;nbsp;« Voir le journal »&amp;nbsp;&lt;/span&gt; pour afficher le journal d’installation.</translation>
    </message>
    <message>
        <source>Detection of other processes performing system update installation actions</source>
        <translation>Un autre processus installe déjà une mise à jour du système</translation>
    </message>
    <message>
        <source>There is another system update task currently in progress, to avoid inconsistent system status or file corruption, please wait for its completion first.</source>
        <translation>Une autre mise à jour du système est en cours ; pour éviter un état incohérent du système ou des fichiers endommagés, attendez d’abord qu’elle se termine.</translation>
    </message>
    <message>
        <source>Important Reminder</source>
        <translation>Rappel important</translation>
    </message>
    <message>
        <source>It is very important that you read and understand the following.</source>
        <translation>Il est très important de lire et de comprendre ce qui suit.</translation>
    </message>
    <message>
        <source>Before installation, please make sure to close all applications running in the background to avoid potential conflicts or interference. Please also check and make sure that all files, workspaces, etc. that you are currently editing or working on have been saved to prevent data loss due to unexpected device interruptions during installation.</source>
        <translation>Avant l’installation, fermez toutes les applications qui tournent en arrière-plan pour éviter conflits et interférences. Vérifiez aussi que tous les fichiers, espaces de travail, etc. que vous êtes en train de modifier ont été enregistrés, pour ne pas perdre de données si l’appareil s’interrompt pendant l’installation.</translation>
    </message>
    <message>
        <source>Rollback: </source>
        <translation>Retour arrière : </translation>
    </message>
    <message>
        <source>Installation Successful</source>
        <translation>Installation réussie</translation>
    </message>
    <message>
        <source>Installation Failure</source>
        <translation>Échec de l’installation</translation>
    </message>
    <message>
        <source>Installation successful</source>
        <translation>Installation réussie</translation>
    </message>
    <message>
        <source>Update requires a reboot to take effect.</source>
        <translation>La mise à jour nécessite un redémarrage pour prendre effet.</translation>
    </message>
    <message>
        <source>Installation failed</source>
        <translation>L’installation a échoué</translation>
    </message>
    <message>
        <source>Reboot Later</source>
        <translation>Redémarrer plus tard</translation>
    </message>
    <message>
        <source>Reboot Now</source>
        <translation>Redémarrer maintenant</translation>
    </message>
    <message>
        <source>Unable to initialize update report directory.
</source>
        <translation>Impossible d’initialiser le répertoire des rapports de mise à jour.
</translation>
    </message>
    <message>
        <source>Report Export Failed.</source>
        <translation>Échec de l’exportation du rapport.</translation>
    </message>
    <message>
        <source>There is no HTML viewer available on the current system, you can check this file yourself.</source>
        <translation>Aucun visualiseur HTML n’est disponible sur ce système ; vous pouvez consulter ce fichier vous-même.</translation>
    </message>
    <message>
        <source>The report path has been copied to the clipboard.</source>
        <translation>Le chemin du rapport a été copié dans le presse-papiers.</translation>
    </message>
    <message>
        <source>Internal Error</source>
        <translation>Erreur interne</translation>
    </message>
    <message>
        <source>Corrupted or lost installation data</source>
        <translation>Données d’installation endommagées ou perdues</translation>
    </message>
    <message>
        <source>There is no text viewer available on the current system, you can check this file yourself.</source>
        <translation>Aucun visualiseur de texte n’est disponible sur ce système ; vous pouvez consulter ce fichier vous-même.</translation>
    </message>
    <message>
        <source>The log path has been copied to the clipboard.</source>
        <translation>Le chemin du journal a été copié dans le presse-papiers.</translation>
    </message>
    <message>
        <source>Rebooting</source>
        <translation>Redémarrage</translation>
    </message>
    <message>
        <source>Direct installation without backup may involve the following risks: 
If the patch is installed abnormally, it cannot be automatically restored to the system state before the patch is installed; 
If the system runs abnormally after the patch is installed, it cannot be manually restored to the system state before the patch is installed.</source>
        <translation>Une installation directe sans sauvegarde peut comporter les risques suivants :
si l’installation du correctif échoue, le système ne pourra pas être ramené automatiquement à son état d’avant l’installation du correctif ;
si le système fonctionne mal après l’installation du correctif, il ne pourra pas être ramené manuellement à son état d’avant l’installation du correctif.</translation>
    </message>
    <message>
        <source>Direct installation without backup may involve the following risks: 
If the expansion CD-ROM is installed abnormally, it cannot be automatically restored to the system state before the expansion CD-ROM is installed; 
If the system runs abnormally after the expansion CD-ROM is installed, it cannot be manually restored to the system state before the expansion CD-ROM is installed.</source>
        <translation>Une installation directe sans sauvegarde peut comporter les risques suivants :
si l’installation du CD-ROM d’extension échoue, le système ne pourra pas être ramené automatiquement à son état d’avant l’installation du CD-ROM d’extension ;
si le système fonctionne mal après l’installation du CD-ROM d’extension, il ne pourra pas être ramené manuellement à son état d’avant l’installation du CD-ROM d’extension.</translation>
    </message>
    <message>
        <source>This patch cannot be installed on the current system environment.</source>
        <translation>Ce correctif ne peut pas être installé dans l’environnement système actuel.</translation>
    </message>
    <message>
        <source>This expansion CD-ROM cannot be installed on the current system environment.</source>
        <translation>Ce CD-ROM d’extension ne peut pas être installé dans l’environnement système actuel.</translation>
    </message>
    <message>
        <source>This patch is not applicable to current system, please contact Dravi Software for the correct patch!</source>
        <translation>Ce correctif ne convient pas au système actuel ; contactez Dravi Software pour obtenir le bon correctif !</translation>
    </message>
    <message>
        <source>This expansion CD-ROM is not applicable to current system, please contact Dravi Software for the correct expansion CD-ROM!</source>
        <translation>Ce CD-ROM d’extension ne convient pas au système actuel ; contactez Dravi Software pour obtenir le bon CD-ROM d’extension !</translation>
    </message>
    <message>
        <source>Cause: %1</source>
        <translation>Cause : %1</translation>
    </message>
</context>
<context>
    <name>Overview</name>
    <message>
        <source>System Update Management Tool</source>
        <translation>Outil de gestion des mises à jour du système</translation>
    </message>
    <message>
        <source>Installed Patches</source>
        <translation>Installés</translation>
    </message>
    <message>
        <source>Rollback this update</source>
        <translation>Annuler cette mise à jour</translation>
    </message>
    <message>
        <source>View report</source>
        <translation>Voir le rapport</translation>
    </message>
    <message>
        <source>Publish on</source>
        <translation>Publié le</translation>
    </message>
    <message>
        <source>Installed on</source>
        <translation>Installé le</translation>
    </message>
    <message>
        <source>Operation Logs</source>
        <translation>Journaux</translation>
    </message>
    <message>
        <source>[Install]</source>
        <translation>[Installation]</translation>
    </message>
    <message>
        <source>[Restore]</source>
        <translation>[Restauration]</translation>
    </message>
    <message>
        <source>--</source>
        <translation>--</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>Astuce</translation>
    </message>
    <message>
        <source>This update was installed by an older version of the tool and does not support viewing reports.</source>
        <translation>Cette mise à jour a été installée par une ancienne version de l’outil et ne permet pas de consulter de rapport.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>This report is not supported for viewing.</source>
        <translation>Ce rapport ne peut pas être consulté.</translation>
    </message>
    <message>
        <source>Error Occurred</source>
        <translation>Erreur survenue</translation>
    </message>
    <message>
        <source>No report document found for this update.</source>
        <translation>Aucun rapport trouvé pour cette mise à jour.</translation>
    </message>
    <message>
        <source>There is no HTML viewer available on the current system, you can check this file yourself.</source>
        <translation>Aucun visualiseur HTML n’est disponible sur ce système ; vous pouvez consulter ce fichier vous-même.</translation>
    </message>
    <message>
        <source>The report path has been copied to the clipboard.</source>
        <translation>Le chemin du rapport a été copié dans le presse-papiers.</translation>
    </message>
    <message>
        <source>This update was installed by an older version of the tool and does not support viewing logs.</source>
        <translation>Cette mise à jour a été installée par une ancienne version de l’outil et ne permet pas de consulter de journal.</translation>
    </message>
    <message>
        <source>No logs found.</source>
        <translation>Aucun journal trouvé.</translation>
    </message>
    <message>
        <source>There is no TXT viewer available on your current system, you can view this file yourself.</source>
        <translation>Aucun visualiseur TXT n’est disponible sur votre système ; vous pouvez consulter ce fichier vous-même.</translation>
    </message>
    <message>
        <source>The log file path has been copied to the clipboard.</source>
        <translation>Le chemin du fichier journal a été copié dans le presse-papiers.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Successful</source>
        <translation>Réussi</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No Record</source>
        <translation>Aucun enregistrement</translation>
    </message>
    <message>
        <source>No Description</source>
        <translation>Aucune description</translation>
    </message>
    <message>
        <source>This update does not support rollback.</source>
        <translation>Cette mise à jour ne permet pas de retour arrière.</translation>
    </message>
    <message>
        <source>This installation cannot be rolled back because: it was made without a backup.</source>
        <translation>Cette installation ne peut pas être annulée : elle a été faite sans sauvegarde.</translation>
    </message>
    <message>
        <source>Please roll back &quot;%1&quot; (%2) first: it was installed after this update.</source>
        <translation>Annulez d’abord « %1 » (%2) : elle a été installée après cette mise à jour.</translation>
    </message>
    <message>
        <source>Attention please</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>This operation will restore the system to the state before this update, your personal user data will not be restored, do you want to continue?</source>
        <translation>Cette opération ramènera le système à son état d’avant cette mise à jour ; vos données personnelles ne seront pas restaurées. Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>Restoring</source>
        <translation>Restauration en cours</translation>
    </message>
    <message>
        <source>Just a moment...</source>
        <translation>Un instant…</translation>
    </message>
    <message>
        <source>Rollback Successful</source>
        <translation>Retour arrière réussi</translation>
    </message>
    <message>
        <source>The rollback could not be recorded in the installed-patch history: %1 (%2)</source>
        <translation>Le retour arrière n’a pas pu être inscrit dans l’historique des correctifs installés : %1 (%2)</translation>
    </message>
    <message>
        <source>System will reboot in 5 seconds.</source>
        <translation>Le système va redémarrer dans 5 secondes.</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>Copier dans le presse-papiers</translation>
    </message>
    <message>
        <source>The information has been copied to the clipboard</source>
        <translation>Les informations ont été copiées dans le presse-papiers</translation>
    </message>
    <message>
        <source>%1 (installation interrupted)</source>
        <translation>%1 (installation interrompue)</translation>
    </message>
    <message>
        <source>The record of the interrupted installation could not be removed from %1.</source>
        <translation>L’enregistrement de l’installation interrompue n’a pas pu être supprimé de %1.</translation>
    </message>
    <message>
        <source>Detection of other processes performing system update installation actions</source>
        <translation>Un autre processus installe déjà une mise à jour du système</translation>
    </message>
    <message>
        <source>There is another system update task currently in progress, to avoid inconsistent system status or file corruption, please wait for its completion first.</source>
        <translation>Une autre mise à jour du système est en cours ; pour éviter un état incohérent du système ou des fichiers endommagés, attendez d’abord qu’elle se termine.</translation>
    </message>
    <message>
        <source>The system cannot be rolled back from this backup, and nothing was changed. The backup is kept where it is: %1. The patch may now be installed again: that installation backs up the system as the interrupted one left it.</source>
        <translation>Le système ne peut pas être ramené à son état antérieur à partir de cette sauvegarde, et rien n’a été modifié. La sauvegarde est conservée là où elle se trouve : %1. Le correctif peut maintenant être réinstallé : cette installation sauvegarde le système tel que l’installation interrompue l’a laissé.</translation>
    </message>
    <message>
        <source>The backup could not be deleted: %1</source>
        <translation>La sauvegarde n’a pas pu être supprimée : %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has already been rolled back: it is no longer listed.</source>
        <translation>« %1 » a déjà été annulée : elle ne figure plus dans la liste.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no longer listed: the records of installed patches have changed.</source>
        <translation>« %1 » ne figure plus dans la liste : les enregistrements des correctifs installés ont changé.</translation>
    </message>
    <message>
        <source>The installation of this update, started %1, was interrupted before it finished: the system may be left half changed. Roll it back with &quot;Rollback this update&quot;, or from the console: %2</source>
        <translation>L’installation de cette mise à jour, commencée le %1, a été interrompue avant sa fin : le système peut être à moitié modifié. Annulez-la avec « Annuler cette mise à jour », ou depuis la console : %2</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Disable the Graphical User Interface (No-GUI).</source>
        <translation>Désactiver l’interface graphique (sans interface).</translation>
    </message>
    <message>
        <source>Enable log debugging output (No-GUI).</source>
        <translation>Activer la sortie de débogage du journal (sans interface).</translation>
    </message>
    <message>
        <source>&lt;patch&gt;</source>
        <translation>&lt;correctif&gt;</translation>
    </message>
    <message>
        <source>Display patch information.</source>
        <translation>Afficher les informations du correctif.</translation>
    </message>
    <message>
        <source>Extract all packages in the patch.</source>
        <translation>Extraire tous les paquets du correctif.</translation>
    </message>
    <message>
        <source>Extracting patch internal data as project.</source>
        <translation>Extraire les données internes du correctif sous forme de projet.</translation>
    </message>
    <message>
        <source>&lt;key&gt;</source>
        <translation>&lt;clé&gt;</translation>
    </message>
    <message>
        <source>[extract only] Set extract key.</source>
        <translation>[extraction seulement] Définir la clé d’extraction.</translation>
    </message>
    <message>
        <source>&lt;path&gt;</source>
        <translation>&lt;chemin&gt;</translation>
    </message>
    <message>
        <source>[extract only] Set extract save path.</source>
        <translation>[extraction seulement] Définir le chemin d’enregistrement de l’extraction.</translation>
    </message>
    <message>
        <source>Install patch file to local system.</source>
        <translation>Installer le fichier de correctif sur le système local.</translation>
    </message>
    <message>
        <source>[install only] Set patch backup home.</source>
        <translation>[installation seulement] Définir le répertoire de sauvegarde du correctif.</translation>
    </message>
    <message>
        <source>[install only] Skip all check items.</source>
        <translation>[installation seulement] Ignorer toutes les vérifications.</translation>
    </message>
    <message>
        <source>[install only] Skip system environment checks (LiveCD | powerdown protection).</source>
        <translation>[installation seulement] Ignorer les vérifications de l’environnement système (LiveCD | protection contre les coupures de courant).</translation>
    </message>
    <message>
        <source>[install only] Skip match-rule checks (distid | buildid | other).</source>
        <translation>[installation seulement] Ignorer les vérifications des règles de correspondance (distid | buildid | autres).</translation>
    </message>
    <message>
        <source>[install only] Skip enable-controller checks.</source>
        <translation>[installation seulement] Ignorer les vérifications du contrôle d’activation.</translation>
    </message>
    <message>
        <source>Display patch installation history.</source>
        <translation>Afficher l’historique d’installation des correctifs.</translation>
    </message>
    <message>
        <source>&lt;uuid&gt;</source>
        <translation>&lt;uuid&gt;</translation>
    </message>
    <message>
        <source>Restore to the most recent system state.</source>
        <translation>Restaurer l’état le plus récent du système.</translation>
    </message>
    <message>
        <source>Display version information.</source>
        <translation>Afficher les informations de version.</translation>
    </message>
    <message>
        <source>Display help information.</source>
        <translation>Afficher l’aide.</translation>
    </message>
    <message>
        <source>[gui only] GUI mode command line startup actively detaches from the terminal marker, circumventing the problem that the terminal is always present when the self-contained patch is double-clicked to run.</source>
        <translation>[interface graphique seulement] Au démarrage en mode graphique depuis la ligne de commande, se détacher du terminal, pour éviter qu’un terminal reste ouvert quand on lance le correctif autonome par un double clic.</translation>
    </message>
    <message>
        <source>&lt;directory path&gt;</source>
        <translation>&lt;chemin du répertoire&gt;</translation>
    </message>
    <message>
        <source>Configure the current run path to avoid the problem that relative paths cannot be opened after the “pkexec” command is authorized.</source>
        <translation>Définir le répertoire de travail, pour que les chemins relatifs restent utilisables après l’autorisation par la commande « pkexec ».</translation>
    </message>
    <message>
        <source>Usage: %1 [options]</source>
        <translation>Utilisation : %1 [options]</translation>
    </message>
    <message>
        <source>Options: </source>
        <translation>Options : </translation>
    </message>
    <message>
        <source>No graphical display environment detected.</source>
        <translation>Aucun environnement d’affichage graphique détecté.</translation>
    </message>
    <message>
        <source>Try running &quot;%1 --help&quot; for more information.</source>
        <translation>Essayez « %1 --help » pour plus d’informations.</translation>
    </message>
    <message>
        <source>Internal error: The current working directory cannot be set.</source>
        <translation>Erreur interne : impossible de définir le répertoire de travail.</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Chargement…</translation>
    </message>
    <message>
        <source>Administrator rights are required</source>
        <translation>Les droits d&apos;administrateur sont requis</translation>
    </message>
    <message>
        <source>The program needs administrator rights and was not started: the authorization was refused or cancelled.</source>
        <translation>Le programme a besoin des droits d&apos;administrateur et n&apos;a pas été lancé : l&apos;autorisation a été refusée ou annulée.</translation>
    </message>
    <message>
        <source>The program needs administrator rights and was not started: they could not be requested, since pkexec or the system&apos;s authorization service (polkit) cannot be reached.</source>
        <translation>Le programme a besoin des droits d&apos;administrateur et n&apos;a pas été lancé : ils n&apos;ont pas pu être demandés, car pkexec ou le service d&apos;autorisation du système (polkit) est injoignable.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Only key options can be read from standard input.</source>
        <translation>Seules les options de clé peuvent être lues sur l&apos;entrée standard.</translation>
    </message>
    <message>
        <source>[install only] Set patch key. Other local users can read it on the command line while the program starts: use --keys-on-stdin instead.</source>
        <translation>[installation seulement] Définir la clé du correctif. Les autres utilisateurs locaux peuvent la lire sur la ligne de commande pendant le démarrage du programme : utilisez plutôt --keys-on-stdin.</translation>
    </message>
    <message>
        <source>Read --patch-key and --extract-key from standard input, each argument ended by a NUL byte, so that no key shows on a command line.</source>
        <translation>Lit --patch-key et --extract-key sur l&apos;entrée standard, chaque argument terminé par un octet NUL, afin qu&apos;aucune clé n&apos;apparaisse sur une ligne de commande.</translation>
    </message>
    <message>
        <source>Warning: %1 was kept in part: not all of it could be removed with the rights of its owner.</source>
        <translation>Avertissement : %1 a été conservé en partie : il n&apos;a pas pu être supprimé entièrement avec les droits de son propriétaire.</translation>
    </message>
</context>
<context>
    <name>RebootWatch</name>
    <message>
        <source>The system has not restarted: please restart it yourself.</source>
        <translation>Le système n’a pas redémarré : redémarrez-le vous-même.</translation>
    </message>
    <message>
        <source>The reboot could not be started, please restart the device yourself.</source>
        <translation>Le redémarrage n’a pas pu être lancé ; redémarrez l’appareil vous-même.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Restart by hand</source>
        <translation>Redémarrage manuel nécessaire</translation>
    </message>
</context>
<context>
    <name>TechnicalDetails</name>
    <message>
        <source>Technical Details</source>
        <translation>Détails techniques</translation>
    </message>
    <message>
        <source>OS</source>
        <translation>Système</translation>
    </message>
    <message>
        <source>Arch</source>
        <translation>Architecture</translation>
    </message>
    <message>
        <source>Build ID</source>
        <translation>Build ID</translation>
    </message>
    <message>
        <source>Dist ID</source>
        <translation>Dist ID</translation>
    </message>
    <message>
        <source>Kernel</source>
        <translation>Noyau</translation>
    </message>
    <message>
        <source>Zemo Pilex</source>
        <translation>Zemo Pilex</translation>
    </message>
    <message>
        <source>UUID</source>
        <translation>UUID</translation>
    </message>
    <message>
        <source>File Version</source>
        <translation>Version du fichier</translation>
    </message>
    <message>
        <source>Rollback Support</source>
        <translation>Retour arrière possible</translation>
    </message>
    <message>
        <source>Install Mode</source>
        <translation>Mode d’installation</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>Copier dans le presse-papiers</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>--</source>
        <translation>--</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Not Support</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Successful</source>
        <translation>Réussi</translation>
    </message>
    <message>
        <source>The information has been copied to the clipboard</source>
        <translation>Les informations ont été copiées dans le presse-papiers</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The pp/pprom format does not support extraction of internal data</source>
        <translation>Le format pp/pprom ne permet pas d’extraire les données internes</translation>
    </message>
    <message>
        <source>Extracting Internal Data</source>
        <translation>Extraction des données internes</translation>
    </message>
    <message>
        <source>just a moment...</source>
        <translation>un instant…</translation>
    </message>
    <message>
        <source>Extract Internal Data</source>
        <translation>Extraire les données internes</translation>
    </message>
    <message>
        <source>Extracted Successfully</source>
        <translation>Extraction réussie</translation>
    </message>
    <message>
        <source>Error Occurred</source>
        <translation>Erreur survenue</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Copier le chemin</translation>
    </message>
    <message>
        <source>Copy Detail</source>
        <translation>Copier les détails</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>The output path has been copied to the clipboard</source>
        <translation>Le chemin de sortie a été copié dans le presse-papiers</translation>
    </message>
</context>
<context>
    <name>ZePilex</name>
    <message>
        <source>Minimize</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Agrandir</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
</context>
<context>
    <name>zemo::ZePilex_NoGUI</name>
    <message>
        <source>Name: </source>
        <translation>Nom : </translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>Version : </translation>
    </message>
    <message>
        <source>UUID: </source>
        <translation>UUID : </translation>
    </message>
    <message>
        <source>Type: </source>
        <translation>Type : </translation>
    </message>
    <message>
        <source>Format: </source>
        <translation>Format : </translation>
    </message>
    <message>
        <source>Size: </source>
        <translation>Taille : </translation>
    </message>
    <message>
        <source>Backup Save Path: </source>
        <translation>Emplacement de la sauvegarde : </translation>
    </message>
    <message>
        <source>Log Save Path: </source>
        <translation>Emplacement du journal : </translation>
    </message>
    <message>
        <source>Report Save Path: </source>
        <translation>Emplacement du rapport : </translation>
    </message>
    <message>
        <source>Publish Datetime: </source>
        <translation>Date de publication : </translation>
    </message>
    <message>
        <source>Install Datetime: </source>
        <translation>Date d&apos;installation : </translation>
    </message>
    <message>
        <source>Last Error: </source>
        <translation>Dernière erreur : </translation>
    </message>
    <message>
        <source>What&apos;s New: </source>
        <translation>Nouveautés : </translation>
    </message>
    <message>
        <source>Patch metadata is null.</source>
        <translation>Les métadonnées du correctif sont vides.</translation>
    </message>
    <message>
        <source>Uuid: </source>
        <translation>UUID : </translation>
    </message>
    <message>
        <source>Publish Time: </source>
        <translation>Date de publication : </translation>
    </message>
    <message>
        <source>Arch: </source>
        <translation>Architecture : </translation>
    </message>
    <message>
        <source>Encrypted: </source>
        <translation>Chiffré : </translation>
    </message>
    <message>
        <source>no</source>
        <translation>non</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>oui</translation>
    </message>
    <message>
        <source>Description: </source>
        <translation>Description : </translation>
    </message>
    <message>
        <source>History of updates is empty.</source>
        <translation>L&apos;historique des mises à jour est vide.</translation>
    </message>
    <message>
        <source>Checking the current system environment...</source>
        <translation>Vérification de l’environnement système actuel…</translation>
    </message>
    <message>
        <source>The patch cannot be installed on the current system, please reboot to a normal environment and try the installation again.</source>
        <translation>Le correctif ne peut pas être installé sur le système actuel ; redémarrez dans un environnement normal et relancez l’installation.</translation>
    </message>
    <message>
        <source>Currently in LiveCD environment</source>
        <translation>Environnement LiveCD en cours</translation>
    </message>
    <message>
        <source>Currently in Power Down Protection environment</source>
        <translation>Environnement de protection contre les coupures de courant en cours</translation>
    </message>
    <message>
        <source>Tip: </source>
        <translation>Astuce : </translation>
    </message>
    <message>
        <source>This update has been installed on the current system.</source>
        <translation>Cette mise à jour est déjà installée sur le système.</translation>
    </message>
    <message>
        <source>Installation Time: </source>
        <translation>Date d’installation : </translation>
    </message>
    <message>
        <source>Patch Architecture Mismatch</source>
        <translation>Architecture du correctif incompatible</translation>
    </message>
    <message>
        <source>This patch cannot be installed on the current system environment.</source>
        <translation>Ce correctif ne peut pas être installé dans l’environnement système actuel.</translation>
    </message>
    <message>
        <source>Checking the system version and status...</source>
        <translation>Vérification de la version et de l’état du système…</translation>
    </message>
    <message>
        <source>This patch does not apply to current operating systems</source>
        <translation>Ce correctif ne s’applique pas au système d’exploitation actuel</translation>
    </message>
    <message>
        <source>Checking the state of the modules...</source>
        <translation>Vérification de l’état des modules…</translation>
    </message>
    <message>
        <source>All available modules have been installed in the current system environment.</source>
        <translation>Tous les modules disponibles sont déjà installés sur ce système.</translation>
    </message>
    <message>
        <source>Checking for free space in backup directory.</source>
        <translation>Vérification de l’espace libre dans le répertoire de sauvegarde.</translation>
    </message>
    <message>
        <source>Power adapter is connected.</source>
        <translation>L’adaptateur secteur est branché.</translation>
    </message>
    <message>
        <source>Please plug in the power adapter for your device.</source>
        <translation>Branchez l’adaptateur secteur de votre appareil.</translation>
    </message>
    <message>
        <source>
--- Attention Please ---</source>
        <translation>
--- Attention ---</translation>
    </message>
    <message>
        <source>It is strongly recommended to connect a power adapter to this device. Interrupting the power supply during the installation process is highly likely to cause abnormal behavior in the operating system and may even prevent the system from powering on again.

</source>
        <translation>Il est vivement recommandé de brancher cet appareil sur un adaptateur secteur. Une coupure d’alimentation pendant l’installation risque fort de perturber le système d’exploitation, voire de l’empêcher de redémarrer.

</translation>
    </message>
    <message>
        <source>
--- It is very important that you read and understand the following. ---</source>
        <translation>
--- Il est très important de lire et de comprendre ce qui suit. ---</translation>
    </message>
    <message>
        <source>Before installation, please make sure to close all applications running in the background to avoid potential conflicts or interference. Please also check and make sure that all files, workspaces, etc. that you are currently editing or working on have been saved to prevent data loss due to unexpected device interruptions during installation.

</source>
        <translation>Avant l’installation, fermez toutes les applications qui tournent en arrière-plan pour éviter conflits et interférences. Vérifiez aussi que tous les fichiers, espaces de travail, etc. que vous êtes en train de modifier ont été enregistrés, pour ne pas perdre de données si l’appareil s’interrompt pendant l’installation.

</translation>
    </message>
    <message>
        <source>[ROLLBACK] </source>
        <translation>[RETOUR ARRIÈRE] </translation>
    </message>
    <message>
        <source>Dravi Zemo Patch Installer Engine </source>
        <translation>Moteur d’installation de correctifs Dravi Zemo </translation>
    </message>
    <message>
        <source>Warning: Unable to initialize patch report directory.
</source>
        <translation>Avertissement : impossible d’initialiser le répertoire des rapports de correctifs.
</translation>
    </message>
    <message>
        <source>The report has been generated and located: </source>
        <translation>Le rapport a été généré ; emplacement : </translation>
    </message>
    <message>
        <source>Failed to generate report: </source>
        <translation>Échec de la génération du rapport : </translation>
    </message>
    <message>
        <source>The patch has been installed on your system.</source>
        <translation>Le correctif a été installé sur votre système.</translation>
    </message>
    <message>
        <source>The update requires a reboot to take effect, so it is recommended to reboot your device immediately.</source>
        <translation>La mise à jour nécessite un redémarrage pour prendre effet ; il est recommandé de redémarrer l’appareil immédiatement.</translation>
    </message>
    <message>
        <source>Extracting internal data.</source>
        <translation>Extraction des données internes.</translation>
    </message>
    <message>
        <source>The extract is complete, located at: </source>
        <translation>L’extraction est terminée ; emplacement : </translation>
    </message>
    <message>
        <source>No Update Record Found.</source>
        <translation>Aucun enregistrement de mise à jour trouvé.</translation>
    </message>
    <message>
        <source>No corresponding backup found.</source>
        <translation>Aucune sauvegarde correspondante trouvée.</translation>
    </message>
    <message>
        <source>Tip: This update does not support rollback.</source>
        <translation>Astuce : cette mise à jour ne permet pas de retour arrière.</translation>
    </message>
    <message>
        <source>Before restoring, please make sure to close all applications running in the background to avoid potential conflicts or interference. Please also check and make sure that all files, workspaces, etc. that you are currently editing or working on have been saved to prevent data loss due to unexpected device interruptions during restore.</source>
        <translation>Avant la restauration, fermez toutes les applications qui tournent en arrière-plan pour éviter conflits et interférences. Vérifiez aussi que tous les fichiers, espaces de travail, etc. que vous êtes en train de modifier ont été enregistrés, pour ne pas perdre de données si l’appareil s’interrompt pendant la restauration.</translation>
    </message>
    <message>
        <source>This operation will restore critical system data to the state it was in before this update (your personal data will not be affected).

</source>
        <translation>Cette opération ramènera les données système essentielles à leur état d’avant cette mise à jour (vos données personnelles ne seront pas touchées).

</translation>
    </message>
    <message>
        <source>Restoring, Just a moment...</source>
        <translation>Restauration en cours, un instant…</translation>
    </message>
    <message>
        <source>The reboot could not be scheduled: please restart the system yourself.</source>
        <translation>Le redémarrage n’a pas pu être programmé : redémarrez le système vous-même.</translation>
    </message>
    <message>
        <source>Another installation or restore is running.</source>
        <translation>Une autre installation ou restauration est en cours.</translation>
    </message>
    <message>
        <source>Nothing was changed. Please wait until it has finished and try again.</source>
        <translation>Rien n’a été modifié. Attendez qu’elle se termine, puis réessayez.</translation>
    </message>
    <message>
        <source>The installation of this update was interrupted before it finished.</source>
        <translation>L’installation de cette mise à jour a été interrompue avant la fin.</translation>
    </message>
    <message>
        <source>Warning: the record of the interrupted installation could not be removed from %1.</source>
        <translation>Avertissement : l’enregistrement de l’installation interrompue n’a pas pu être supprimé de %1.</translation>
    </message>
    <message>
        <source>Please roll back &quot;%1&quot; (%2) first: it was installed after this update.</source>
        <translation>Annulez d’abord « %1 » (%2) : elle a été installée après cette mise à jour.</translation>
    </message>
    <message>
        <source>This update has already been rolled back.</source>
        <translation>Cette mise à jour a déjà été annulée.</translation>
    </message>
    <message>
        <source>This installation cannot be rolled back because: it was made without a backup.</source>
        <translation>Cette installation ne peut pas être annulée : elle a été faite sans sauvegarde.</translation>
    </message>
    <message>
        <source>Warning: the rollback could not be recorded in the installed-patch history: %1 (%2)</source>
        <translation>Avertissement : le retour arrière n’a pas pu être inscrit dans l’historique des correctifs installés : %1 (%2)</translation>
    </message>
    <message>
        <source>The system cannot be rolled back from this backup, and nothing was changed. The backup is kept where it is: %1
The patch may now be installed again: that installation backs up the system as the interrupted one left it.</source>
        <translation>Le système ne peut pas être ramené à son état antérieur à partir de cette sauvegarde, et rien n’a été modifié. La sauvegarde est conservée là où elle se trouve : %1
Le correctif peut maintenant être réinstallé : cette installation sauvegarde le système tel que l’installation interrompue l’a laissé.</translation>
    </message>
    <message>
        <source>The backup is kept: %1</source>
        <translation>La sauvegarde est conservée : %1</translation>
    </message>
    <message>
        <source>Warning: the backup could not be deleted: %1</source>
        <translation>Avertissement : la sauvegarde n&apos;a pas pu être supprimée : %1</translation>
    </message>
    <message>
        <source>This update has already been rolled back: the system was restored from its backup before, and that rollback was cut short while it deleted the backup.</source>
        <translation>Cette mise à jour a déjà été annulée : le système a été restauré depuis sa sauvegarde auparavant, et cette annulation a été interrompue pendant la suppression de la sauvegarde.</translation>
    </message>
    <message>
        <source>The installation of this update was interrupted before its backup was complete, and so before it changed the system: nothing was changed, and there is nothing to roll back. What it had begun of its backup has been removed.</source>
        <translation>L’installation de cette mise à jour a été interrompue avant que sa sauvegarde soit complète, donc avant qu’elle modifie le système : rien n’a été modifié et il n’y a rien à annuler. Ce qu’elle avait commencé de sa sauvegarde a été supprimé.</translation>
    </message>
    <message>
        <source>The installation of this update was interrupted before its backup was complete, and so before it installed a package: there is nothing to roll back, and nothing was changed now. What the patch&apos;s initialization script changed stays as it is. What the installation had begun of its backup has been removed.</source>
        <translation>L’installation de cette mise à jour a été interrompue avant que sa sauvegarde soit complète, donc avant qu’elle installe un paquet : il n’y a rien à annuler, et rien n’a été modifié maintenant. Ce que le script d’initialisation du correctif a modifié reste tel quel. Ce que l’installation avait commencé de sa sauvegarde a été supprimé.</translation>
    </message>
    <message>
        <source>What was left of the backup has been deleted. Please restart the operating system as soon as possible if it has not been restarted since.</source>
        <translation>Ce qui restait de la sauvegarde a été supprimé. Veuillez redémarrer le système d&apos;exploitation dès que possible s&apos;il n&apos;a pas été redémarré depuis.</translation>
    </message>
    <message>
        <source>Warning: the record of the interrupted installation could not be updated in %1; the backup is kept: %2</source>
        <translation>Avertissement : l&apos;enregistrement de l&apos;installation interrompue n&apos;a pas pu être mis à jour dans %1 ; la sauvegarde est conservée : %2</translation>
    </message>
    <message>
        <source>Warning: </source>
        <translation>Avertissement : </translation>
    </message>
</context>
</TS>
