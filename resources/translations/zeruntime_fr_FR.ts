<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>FileSelector</name>
    <message>
        <source>New Folder</source>
        <translation>Nouveau dossier</translation>
    </message>
    <message>
        <source>Remove Folder</source>
        <translation>Supprimer le dossier</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Accepter</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>Boîte de dialogue</translation>
    </message>
</context>
<context>
    <name>ModularViewUnit</name>
    <message>
        <source>Unknown State</source>
        <translation>État inconnu</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Unknown Type.</source>
        <translation>Type inconnu.</translation>
    </message>
    <message>
        <source>unknown condition</source>
        <translation>condition inconnue</translation>
    </message>
    <message>
        <source>?</source>
        <translation>?</translation>
    </message>
    <message>
        <source>Unknown Error.</source>
        <translation>Erreur inconnue.</translation>
    </message>
    <message>
        <source>An error occurred in the dpkg program.</source>
        <translation>Une erreur s’est produite dans le programme dpkg.</translation>
    </message>
    <message>
        <source>No space left on device in %1.</source>
        <translation>Plus d’espace disponible sur le périphérique dans %1.</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
    <message>
        <source>No help.</source>
        <translation>Aucune aide.</translation>
    </message>
    <message>
        <source>Unknown Mode</source>
        <translation>Mode inconnu</translation>
    </message>
    <message>
        <source>Dravi Security Update Pilex</source>
        <translation>Moteur de mise à jour de sécurité Dravi</translation>
    </message>
    <message>
        <source>Package Config</source>
        <translation>Configuration des paquets</translation>
    </message>
    <message>
        <source>Group Config</source>
        <translation>Configuration des groupes</translation>
    </message>
    <message>
        <source>The task has been terminated intentionally.</source>
        <translation>La tâche a été interrompue volontairement.</translation>
    </message>
    <message>
        <source>dpkg frontend lock is locked by another process, waiting...</source>
        <translation>Le verrou frontal de dpkg est tenu par un autre processus, attente...</translation>
    </message>
    <message>
        <source>Dravi Security Patch Build Morda</source>
        <translation>Outil de construction de correctifs de sécurité Dravi</translation>
    </message>
    <message>
        <source>Zemo Online Upgrade</source>
        <translation>Mise à niveau en ligne Zemo</translation>
    </message>
    <message>
        <source>all</source>
        <translation>toutes</translation>
    </message>
    <message>
        <source>amd64</source>
        <translation>amd64</translation>
    </message>
    <message>
        <source>arm64</source>
        <translation>arm64</translation>
    </message>
    <message>
        <source>armhf</source>
        <translation>armhf</translation>
    </message>
    <message>
        <source>i386</source>
        <translation>i386</translation>
    </message>
    <message>
        <source>loongarch64</source>
        <translation>loongarch64</translation>
    </message>
    <message>
        <source>mips64el</source>
        <translation>mips64el</translation>
    </message>
    <message>
        <source>sw64</source>
        <translation>sw64</translation>
    </message>
    <message>
        <source>other</source>
        <translation>autre</translation>
    </message>
    <message>
        <source>Any OS</source>
        <translation>Tout système</translation>
    </message>
    <message>
        <source>Dravi V4</source>
        <translation>Dravi V4</translation>
    </message>
    <message>
        <source>Dravi V10</source>
        <translation>Dravi V10</translation>
    </message>
    <message>
        <source>DistId</source>
        <translation>Identifiant de distribution</translation>
    </message>
    <message>
        <source>BuildId</source>
        <translation>Identifiant de construction</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personnalisé</translation>
    </message>
    <message>
        <source>EqualTo</source>
        <translation>Égal à</translation>
    </message>
    <message>
        <source>NotEqualTo</source>
        <translation>Différent de</translation>
    </message>
    <message>
        <source>Contains</source>
        <translation>Contient</translation>
    </message>
    <message>
        <source>NotContains</source>
        <translation>Ne contient pas</translation>
    </message>
    <message>
        <source>matches</source>
        <translation>correspond à</translation>
    </message>
    <message>
        <source>does not match</source>
        <translation>ne correspond pas à</translation>
    </message>
    <message>
        <source>contains</source>
        <translation>contient</translation>
    </message>
    <message>
        <source>does not contain</source>
        <translation>ne contient pas</translation>
    </message>
    <message>
        <source>String</source>
        <translation>Chaîne</translation>
    </message>
    <message>
        <source>Boolean</source>
        <translation>Booléen</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Sélection</translation>
    </message>
    <message>
        <source>MultiSelect</source>
        <translation>Sélection multiple</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>Requis</translation>
    </message>
    <message>
        <source>Important</source>
        <translation>Important</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Optionnel</translation>
    </message>
    <message>
        <source>Extra</source>
        <translation>Supplémentaire</translation>
    </message>
    <message>
        <source>None Error.</source>
        <translation>Aucune erreur.</translation>
    </message>
    <message>
        <source>The file already exists.</source>
        <translation>Le fichier existe déjà.</translation>
    </message>
    <message>
        <source>The project name is empty.</source>
        <translation>Le nom du projet est vide.</translation>
    </message>
    <message>
        <source>The project path is empty.</source>
        <translation>Le chemin du projet est vide.</translation>
    </message>
    <message>
        <source>No read and write permissions.</source>
        <translation>Aucun droit de lecture et d&apos;écriture.</translation>
    </message>
    <message>
        <source>File not found.</source>
        <translation>Fichier introuvable.</translation>
    </message>
    <message>
        <source>File open failed.</source>
        <translation>Échec de l&apos;ouverture du fichier.</translation>
    </message>
    <message>
        <source>Project description file parsing failed.</source>
        <translation>Échec de l&apos;analyse du fichier de description du projet.</translation>
    </message>
    <message>
        <source>General Dependency</source>
        <translation>Dépendance générale</translation>
    </message>
    <message>
        <source>Previous Dependency</source>
        <translation>Dépendance préalable</translation>
    </message>
    <message>
        <source>Suggests Dependency</source>
        <translation>Dépendance suggérée</translation>
    </message>
    <message>
        <source>Recommends Dependency</source>
        <translation>Dépendance recommandée</translation>
    </message>
    <message>
        <source>Enhances Dependency</source>
        <translation>Dépendance d&apos;amélioration</translation>
    </message>
    <message>
        <source>Conflicts Dependency</source>
        <translation>Dépendance de conflit</translation>
    </message>
    <message>
        <source>Replaces Dependency</source>
        <translation>Dépendance de remplacement</translation>
    </message>
    <message>
        <source>Obsoletes Dependency</source>
        <translation>Dépendance rendue obsolète</translation>
    </message>
    <message>
        <source>Breaks Dependency</source>
        <translation>Dépendance de rupture</translation>
    </message>
    <message>
        <source>Provides</source>
        <translation>Fournit</translation>
    </message>
    <message>
        <source>Kernel</source>
        <translation>Noyau</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Base de données</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Jeu</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>Multimédia</translation>
    </message>
    <message>
        <source>Mail</source>
        <translation>Courrier</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Réseau</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Bureautique</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sécurité</translation>
    </message>
    <message>
        <source>VirtualMachine</source>
        <translation>Machine virtuelle</translation>
    </message>
    <message>
        <source>Graphics</source>
        <translation>Graphisme</translation>
    </message>
    <message>
        <source>System Environmant</source>
        <translation>Environnement système</translation>
    </message>
    <message>
        <source>Desktop Environmant</source>
        <translation>Environnement de bureau</translation>
    </message>
    <message>
        <source>Development Library</source>
        <translation>Bibliothèque de développement</translation>
    </message>
    <message>
        <source>Development Environmant</source>
        <translation>Environnement de développement</translation>
    </message>
    <message>
        <source>Development Document</source>
        <translation>Documentation de développement</translation>
    </message>
    <message>
        <source>Runtime</source>
        <translation>Environnement d&apos;exécution</translation>
    </message>
    <message>
        <source>Runtime with Debug-Info</source>
        <translation>Environnement d&apos;exécution avec informations de débogage</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Application</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>Outil</translation>
    </message>
    <message>
        <source>Daemon</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>Developed by Dravi</source>
        <translation>Développé par Dravi</translation>
    </message>
    <message>
        <source>Maintained by Dravi</source>
        <translation>Maintenu par Dravi</translation>
    </message>
    <message>
        <source>Operating system kernel and related modules/drivers</source>
        <translation>Noyau du système d&apos;exploitation et modules/pilotes associés</translation>
    </message>
    <message>
        <source>Database management systems and related utilities</source>
        <translation>Systèmes de gestion de bases de données et utilitaires associés</translation>
    </message>
    <message>
        <source>Entertainment software including games and simulations</source>
        <translation>Logiciels de divertissement, jeux et simulations compris</translation>
    </message>
    <message>
        <source>Tools for playing, recording, or processing multimedia content</source>
        <translation>Outils de lecture, d&apos;enregistrement ou de traitement de contenus multimédias</translation>
    </message>
    <message>
        <source>Email clients and related utilities for message handling</source>
        <translation>Clients de messagerie et utilitaires associés pour le traitement des messages</translation>
    </message>
    <message>
        <source>Network services, protocols, and management tools</source>
        <translation>Services réseau, protocoles et outils de gestion</translation>
    </message>
    <message>
        <source>Productivity software for document creation and management</source>
        <translation>Logiciels de productivité pour la création et la gestion de documents</translation>
    </message>
    <message>
        <source>Security-related tools for system protection and data encryption</source>
        <translation>Outils de sécurité pour la protection du système et le chiffrement des données</translation>
    </message>
    <message>
        <source>Virtualization software for creating and managing virtual environments</source>
        <translation>Logiciels de virtualisation pour créer et gérer des environnements virtuels</translation>
    </message>
    <message>
        <source>Software for creating, editing, or processing visual content</source>
        <translation>Logiciels de création, d&apos;édition ou de traitement de contenus visuels</translation>
    </message>
    <message>
        <source>Core system components and utilities for basic system operation</source>
        <translation>Composants et utilitaires essentiels au fonctionnement de base du système</translation>
    </message>
    <message>
        <source>Graphical desktop environment and associated components</source>
        <translation>Environnement de bureau graphique et composants associés</translation>
    </message>
    <message>
        <source>Libraries required for software development and compilation</source>
        <translation>Bibliothèques nécessaires au développement et à la compilation de logiciels</translation>
    </message>
    <message>
        <source>Complete development toolchain including compilers and build tools</source>
        <translation>Chaîne de développement complète, compilateurs et outils de construction compris</translation>
    </message>
    <message>
        <source>Technical documentation including API references and development guides</source>
        <translation>Documentation technique, références d&apos;API et guides de développement compris</translation>
    </message>
    <message>
        <source>Runtime libraries and dependencies required for program execution</source>
        <translation>Bibliothèques d&apos;exécution et dépendances nécessaires à l&apos;exécution des programmes</translation>
    </message>
    <message>
        <source>Runtime environment with debugging symbols for troubleshooting</source>
        <translation>Environnement d&apos;exécution avec symboles de débogage pour le diagnostic</translation>
    </message>
    <message>
        <source>User-oriented application software for various tasks</source>
        <translation>Logiciels applicatifs destinés aux utilisateurs pour des tâches variées</translation>
    </message>
    <message>
        <source>Utility tools for system administration or specific tasks</source>
        <translation>Utilitaires d&apos;administration système ou de tâches particulières</translation>
    </message>
    <message>
        <source>Background services that run continuously to provide system functionality</source>
        <translation>Services d&apos;arrière-plan qui fonctionnent en continu pour fournir des fonctions système</translation>
    </message>
    <message>
        <source>Software packages developed by Dravi operating system team</source>
        <translation>Paquets logiciels développés par l&apos;équipe du système d&apos;exploitation Dravi</translation>
    </message>
    <message>
        <source>Third-party software maintained by Dravi operating system team</source>
        <translation>Logiciels tiers maintenus par l&apos;équipe du système d&apos;exploitation Dravi</translation>
    </message>
    <message>
        <source>Probe Backup Location Capacity</source>
        <translation>Sonder la capacité de l&apos;emplacement de sauvegarde</translation>
    </message>
    <message>
        <source>Backup System Data</source>
        <translation>Sauvegarder les données du système</translation>
    </message>
    <message>
        <source>Backup System Data to Custom Location</source>
        <translation>Sauvegarder les données du système vers un emplacement personnalisé</translation>
    </message>
    <message>
        <source>Restore System Data</source>
        <translation>Restaurer les données du système</translation>
    </message>
    <message>
        <source>Restore System Skip Sensitive Files</source>
        <translation>Restaurer le système sans les fichiers sensibles</translation>
    </message>
    <message>
        <source>Clean Invalid Backup</source>
        <translation>Nettoyer les sauvegardes invalides</translation>
    </message>
    <message>
        <source>Mount Backup Partition</source>
        <translation>Monter la partition de sauvegarde</translation>
    </message>
    <message>
        <source>Full Backup</source>
        <translation>Sauvegarde complète</translation>
    </message>
    <message>
        <source>Minimum Backup</source>
        <translation>Sauvegarde minimale</translation>
    </message>
    <message>
        <source>Extra Only Backup</source>
        <translation>Sauvegarde des éléments supplémentaires seulement</translation>
    </message>
    <message>
        <source>Backup full disk data to a specified location (default located at %1). Uses the rsync incremental scheme, a mode that takes up a lot of storage space but ensures data integrity and fast recoverability.</source>
        <translation>Sauvegarde toutes les données du disque vers un emplacement donné (par défaut %1). Utilise le schéma incrémental de rsync : ce mode occupe beaucoup d&apos;espace de stockage mais garantit l&apos;intégrité des données et une restauration rapide.</translation>
    </message>
    <message>
        <source>Backs up the packages for this change to a specified location (default is at %1). Use the deb-repack scheme, this mode is relatively time-consuming as it involves the compression process of a large number of fine-grained files.</source>
        <translation>Sauvegarde les paquets concernés par cette modification vers un emplacement donné (par défaut %1). Utilise le schéma deb-repack : ce mode est relativement long car il compresse un grand nombre de petits fichiers.</translation>
    </message>
    <message>
        <source>Backup only additional set content collections.</source>
        <translation>Sauvegarde uniquement les ensembles de contenus supplémentaires.</translation>
    </message>
    <message>
        <source>Self-Decompressing Component Set (*.run)</source>
        <translation>Ensemble de composants auto-extractible (*.run)</translation>
    </message>
    <message>
        <source>ISO9660 Component Set (*.iso)</source>
        <translation>Ensemble de composants ISO9660 (*.iso)</translation>
    </message>
    <message>
        <source>Debian Format Component Set (*.deb)</source>
        <translation>Ensemble de composants au format Debian (*.deb)</translation>
    </message>
    <message>
        <source>Zaredaver Patch Package Component Set (*.pp *.pprom)</source>
        <translation>Ensemble de composants de correctifs Zaredaver (*.pp *.pprom)</translation>
    </message>
    <message>
        <source>Self-extracting component set solution, which is designed for rapid deployment, allows users to run the file directly for system component updates.</source>
        <translation>Solution d&apos;ensemble de composants auto-extractible conçue pour un déploiement rapide : l&apos;utilisateur exécute directement le fichier pour mettre à jour les composants du système.</translation>
    </message>
    <message>
        <source>Deployment scheme based on the ISO9660 standard for easy creation of physical media media (e.g. CD/DVD or USB drives, etc.).</source>
        <translation>Schéma de déploiement fondé sur la norme ISO9660, pour créer facilement des supports physiques (CD/DVD, clés USB, etc.).</translation>
    </message>
    <message>
        <source>A deployment solution based on the Deb822 format standard that allows distribution via Debian repositories.</source>
        <translation>Solution de déploiement fondée sur le format Deb822, distribuable par des dépôts Debian.</translation>
    </message>
    <message>
        <source>Security Fix Patch</source>
        <translation>Correctif de sécurité</translation>
    </message>
    <message>
        <source>Feature Extension Packs</source>
        <translation>Paquets d&apos;extension de fonctionnalités</translation>
    </message>
    <message>
        <source>Patch</source>
        <translation>Correctif</translation>
    </message>
    <message>
        <source>Expansion CD-ROM</source>
        <translation>CD-ROM d&apos;extension</translation>
    </message>
    <message>
        <source>Used to release fixes for CVE vulnerabilities and updated patches for features or components, users can use this file to fix security vulnerabilities and update their systems in time for security threats.</source>
        <translation>Sert à publier les corrections de vulnérabilités CVE et les correctifs de fonctions ou de composants ; l&apos;utilisateur s&apos;en sert pour corriger à temps les failles de sécurité et mettre à jour son système face aux menaces.</translation>
    </message>
    <message>
        <source>Used to distribute software updates containing additional features and components. Ideal for bulk software upgrades and deployments or offline upgrades of operating systems to ensure that systems have the latest features and functionality.</source>
        <translation>Sert à distribuer des mises à jour logicielles contenant des fonctions et composants supplémentaires. Idéal pour les mises à niveau et déploiements en masse ou la mise à niveau hors ligne des systèmes d&apos;exploitation, afin qu&apos;ils disposent des dernières fonctionnalités.</translation>
    </message>
    <message>
        <source>Initializing the build process</source>
        <translation>Initialisation de la construction</translation>
    </message>
    <message>
        <source>Checking basic information</source>
        <translation>Vérification des informations de base</translation>
    </message>
    <message>
        <source>Verifying Package File Data</source>
        <translation>Vérification des données des fichiers de paquets</translation>
    </message>
    <message>
        <source>Generating Checksum Data</source>
        <translation>Génération des données de contrôle</translation>
    </message>
    <message>
        <source>Packaging Metadata</source>
        <translation>Empaquetage des métadonnées</translation>
    </message>
    <message>
        <source>Complete the build task</source>
        <translation>Terminer la construction</translation>
    </message>
    <message>
        <source>Overwrite Installation</source>
        <translation>Installation par écrasement</translation>
    </message>
    <message>
        <source>Upgrade Only</source>
        <translation>Mise à niveau seulement</translation>
    </message>
    <message>
        <source>Full Upgrade</source>
        <translation>Mise à niveau complète</translation>
    </message>
    <message>
        <source>Unconditionally replaces existing packages on the system and installs missing packages ignoring version number differences.</source>
        <translation>Remplace sans condition les paquets présents sur le système et installe les paquets manquants, sans tenir compte des numéros de version.</translation>
    </message>
    <message>
        <source>Upgrade packages that already exist on the system does not involve the installation of new packages, and skipped packages are not treated as failures. The version number comparison rules follow the Deb822 specification.</source>
        <translation>Met à niveau uniquement les paquets déjà présents sur le système, sans installer de nouveaux paquets ; les paquets ignorés ne sont pas des échecs. Les numéros de version se comparent selon les règles Deb822.</translation>
    </message>
    <message>
        <source>Upgrades all installed packages on the system to the latest version and installs those new packages that have not yet been installed. The version number comparison rules follow the Deb822 specification.</source>
        <translation>Met à niveau tous les paquets installés vers la dernière version et installe les nouveaux paquets pas encore installés. Les numéros de version se comparent selon les règles Deb822.</translation>
    </message>
    <message>
        <source>Deploying engine environment</source>
        <translation>Déploiement de l&apos;environnement du moteur</translation>
    </message>
    <message>
        <source>Probing system package environment</source>
        <translation>Analyse de l&apos;environnement des paquets du système</translation>
    </message>
    <message>
        <source>Unpacking package data</source>
        <translation>Décompression des données des paquets</translation>
    </message>
    <message>
        <source>Executing initialization script</source>
        <translation>Exécution du script d&apos;initialisation</translation>
    </message>
    <message>
        <source>Executing os backup</source>
        <translation>Exécution de la sauvegarde du système</translation>
    </message>
    <message>
        <source>Capturing package snapshot</source>
        <translation>Capture de l&apos;instantané des paquets</translation>
    </message>
    <message>
        <source>Executing pre-configuration script</source>
        <translation>Exécution du script de pré-configuration</translation>
    </message>
    <message>
        <source>Fitting dependency compatibility</source>
        <translation>Ajustement de la compatibilité des dépendances</translation>
    </message>
    <message>
        <source>Repackaging Software Package Queue</source>
        <translation>Réempaquetage de la file de paquets</translation>
    </message>
    <message>
        <source>Executing package installation process</source>
        <translation>Installation des paquets</translation>
    </message>
    <message>
        <source>Executing post-configuration script</source>
        <translation>Exécution du script de post-configuration</translation>
    </message>
    <message>
        <source>Checking installation result</source>
        <translation>Vérification du résultat de l&apos;installation</translation>
    </message>
    <message>
        <source>Committing system version</source>
        <translation>Enregistrement de la version du système</translation>
    </message>
    <message>
        <source>Generating report</source>
        <translation>Génération du rapport</translation>
    </message>
    <message>
        <source>Cleaning up fragmented data</source>
        <translation>Nettoyage des données résiduelles</translation>
    </message>
    <message>
        <source>Complete the install task</source>
        <translation>Terminer l&apos;installation</translation>
    </message>
    <message>
        <source>Deploy Environment</source>
        <translation>Déployer l&apos;environnement</translation>
    </message>
    <message>
        <source>Unpack Data</source>
        <translation>Décompresser les données</translation>
    </message>
    <message>
        <source>Capture Snapshot</source>
        <translation>Capturer l&apos;instantané</translation>
    </message>
    <message>
        <source>Install Patch</source>
        <translation>Installer le correctif</translation>
    </message>
    <message>
        <source>Check Result</source>
        <translation>Vérifier le résultat</translation>
    </message>
    <message>
        <source>Generat Report</source>
        <translation>Générer le rapport</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projet</translation>
    </message>
    <message>
        <source>Package</source>
        <translation>Paquet</translation>
    </message>
    <message>
        <source>Validating Basic Data</source>
        <translation>Validation des données de base</translation>
    </message>
    <message>
        <source>Apply Extraction Key</source>
        <translation>Application de la clé d&apos;extraction</translation>
    </message>
    <message>
        <source>Start Extracting Data</source>
        <translation>Début de l&apos;extraction des données</translation>
    </message>
    <message>
        <source>Install by Zemo</source>
        <translation>Installé par Zemo</translation>
    </message>
    <message>
        <source>Restore by Zemo</source>
        <translation>Restauré par Zemo</translation>
    </message>
    <message>
        <source>Install by Zaredaver</source>
        <translation>Installé par Zaredaver</translation>
    </message>
    <message>
        <source>Restore by Zaredaver</source>
        <translation>Restauré par Zaredaver</translation>
    </message>
    <message>
        <source>main</source>
        <translation>main</translation>
    </message>
    <message>
        <source>universe</source>
        <translation>universe</translation>
    </message>
    <message>
        <source>multiverse</source>
        <translation>multiverse</translation>
    </message>
    <message>
        <source>restricted</source>
        <translation>restricted</translation>
    </message>
    <message>
        <source>This rule applies to &lt;b&gt;%1&lt;/b&gt; for &lt;b&gt;%2&lt;/b&gt;, taking effect when its &lt;b&gt;%3&lt;/b&gt; is &lt;b&gt;&apos;%4&apos;&lt;/b&gt;, matched fields are %5case sensitive.</source>
        <translation>Cette règle s&apos;applique à &lt;b&gt;%1&lt;/b&gt; pour &lt;b&gt;%2&lt;/b&gt; et prend effet lorsque son &lt;b&gt;%3&lt;/b&gt; vaut &lt;b&gt;&apos;%4&apos;&lt;/b&gt; ; la comparaison des champs est %5sensible à la casse.</translation>
    </message>
    <message>
        <source>not </source>
        <translation>in</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>En attente</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>En cours</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Error Occurred</source>
        <translation>Erreur survenue</translation>
    </message>
    <message>
        <source>Rolling Back</source>
        <translation>Retour arrière en cours</translation>
    </message>
</context>
<context>
    <name>ZeLegacyPatchLoader</name>
    <message>
        <source>The patch lies in a folder that users other than its owner may change: %1</source>
        <translation>Le correctif se trouve dans un dossier que d’autres utilisateurs que son propriétaire peuvent modifier : %1</translation>
    </message>
    <message>
        <source>Preparing to load PP MimeInfo data.</source>
        <translation>Préparation du chargement des données PP MimeInfo.</translation>
    </message>
    <message>
        <source>File cannot be opened.</source>
        <translation>Impossible d’ouvrir le fichier.</translation>
    </message>
    <message>
        <source>Preparing data...</source>
        <translation>Préparation des données…</translation>
    </message>
    <message>
        <source>Unsupported file type.</source>
        <translation>Type de fichier non pris en charge.</translation>
    </message>
    <message>
        <source>Initializing metadata...</source>
        <translation>Initialisation des métadonnées…</translation>
    </message>
    <message>
        <source>Parsing data...</source>
        <translation>Analyse des données…</translation>
    </message>
    <message>
        <source>Patch declaration component not found.</source>
        <translation>Composant de déclaration du correctif introuvable.</translation>
    </message>
    <message>
        <source>Failed to open the patch declaration component.</source>
        <translation>Impossible d’ouvrir le composant de déclaration du correctif.</translation>
    </message>
    <message>
        <source>Invalid patch declaration component.</source>
        <translation>Composant de déclaration du correctif non valide.</translation>
    </message>
    <message>
        <source>Unable to generate directory in /temp directory.</source>
        <translation>Impossible de créer un répertoire dans le répertoire /temp.</translation>
    </message>
    <message>
        <source>Trying zaredaver 3.0 speed-up solution.</source>
        <translation>Essai de la méthode accélérée de zaredaver 3.0.</translation>
    </message>
    <message>
        <source>Trying zaredaver 1.0 unpacking solution.</source>
        <translation>Essai de la méthode de décompression de zaredaver 1.0.</translation>
    </message>
    <message>
        <source>Target file cannot be unpacked.</source>
        <translation>Le fichier cible ne peut pas être décompressé.</translation>
    </message>
    <message>
        <source>[%1/%2] Reading(%3%)...</source>
        <translation>[%1/%2] Lecture (%3 %)…</translation>
    </message>
    <message>
        <source>Invalid Package, Continue.</source>
        <translation>Paquet non valide, on continue.</translation>
    </message>
    <message>
        <source>Target file cannot be unpacked: %1</source>
        <translation>Le fichier cible ne peut pas être décompressé : %1</translation>
    </message>
    <message>
        <source>No loop device could be set up for the image: %1</source>
        <translation>Aucun périphérique loop n’a pu être préparé pour l’image : %1</translation>
    </message>
    <message>
        <source>%1 changed while it was copied.</source>
        <translation>%1 a changé pendant sa copie.</translation>
    </message>
    <message>
        <source>The patch %1 does not fit into the free space of %2: it needs %3 MB there.</source>
        <translation>Le correctif %1 ne tient pas dans l’espace libre de %2 : il lui faut %3 Mo.</translation>
    </message>
</context>
<context>
    <name>ZePatchArchive</name>
    <message>
        <source>Unable to open %1</source>
        <translation>Impossible d’ouvrir %1</translation>
    </message>
</context>
<context>
    <name>ZeRegularFile</name>
    <message>
        <source>%1 is not a regular file and was not read.</source>
        <translation>%1 n’est pas un fichier ordinaire et n’a pas été lu.</translation>
    </message>
    <message>
        <source>Unable to create %1: %2</source>
        <translation>Impossible de créer %1 : %2</translation>
    </message>
    <message>
        <source>Unable to write %1: %2</source>
        <translation>Impossible d’écrire %1 : %2</translation>
    </message>
    <message>
        <source>The copy of %1 was stopped.</source>
        <translation>La copie vers %1 a été interrompue.</translation>
    </message>
    <message>
        <source>Unable to read the file copied to %1.</source>
        <translation>Impossible de lire le fichier copié vers %1.</translation>
    </message>
</context>
<context>
    <name>ZeXlsxReader</name>
    <message>
        <source>Failed to load file &apos;%1&apos;. Make sure it is a valid Excel file.</source>
        <translation>Impossible de charger le fichier « %1 ». Vérifiez qu’il s’agit d’un fichier Excel valide.</translation>
    </message>
    <message>
        <source>Check if the file exists and is not corrupted. Try opening and re-saving it with Excel.</source>
        <translation>Vérifiez que le fichier existe et n’est pas endommagé. Essayez de l’ouvrir puis de l’enregistrer de nouveau avec Excel.</translation>
    </message>
    <message>
        <source>Worksheet &apos;%1&apos; not found.</source>
        <translation>Feuille de calcul « %1 » introuvable.</translation>
    </message>
    <message>
        <source>Verify that you are using the correct template. Add a worksheet named &apos;%1&apos; if it is missing.</source>
        <translation>Vérifiez que vous utilisez le bon modèle. Ajoutez une feuille de calcul nommée « %1 » si elle manque.</translation>
    </message>
    <message>
        <source>The worksheet does not match the required template format.</source>
        <translation>La feuille de calcul ne correspond pas au format de modèle attendu.</translation>
    </message>
    <message>
        <source>Please verify that the template file is valid.</source>
        <translation>Veuillez vérifier que le fichier modèle est valide.</translation>
    </message>
    <message>
        <source>The file is damaged or is no template. Export a new template and fill it in.</source>
        <translation>Le fichier est endommagé ou n&apos;est pas un modèle. Exportez un nouveau modèle et remplissez-le.</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; unpacks to more than %2 MB, far more than a template holds.</source>
        <translation>Le fichier « %1 » se décompresse en plus de %2 Mo, bien plus que ce que contient un modèle.</translation>
    </message>
    <message>
        <source>Worksheet &apos;%1&apos; places cells beyond the last row or column a worksheet has.</source>
        <translation>La feuille « %1 » place des cellules au-delà de la dernière ligne ou colonne d&apos;une feuille de calcul.</translation>
    </message>
</context>
<context>
    <name>zemo::Deb822</name>
    <message>
        <source>Empty file path.</source>
        <translation>Chemin de fichier vide.</translation>
    </message>
    <message>
        <source>File not found.</source>
        <translation>Fichier introuvable.</translation>
    </message>
    <message>
        <source>File cannot be opened.</source>
        <translation>Impossible d’ouvrir le fichier.</translation>
    </message>
    <message>
        <source>File Read Failure.</source>
        <translation>Échec de la lecture du fichier.</translation>
    </message>
    <message>
        <source>The file is invalid.</source>
        <translation>Le fichier n’est pas valide.</translation>
    </message>
    <message>
        <source>dpkg does not accept the package name &quot;%1&quot;.</source>
        <translation>dpkg n’accepte pas le nom de paquet « %1 ».</translation>
    </message>
    <message>
        <source>dpkg does not accept the package version &quot;%1&quot;.</source>
        <translation>dpkg n’accepte pas la version de paquet « %1 ».</translation>
    </message>
    <message>
        <source>dpkg does not accept the package architecture &quot;%1&quot;.</source>
        <translation>dpkg n’accepte pas l’architecture de paquet « %1 ».</translation>
    </message>
    <message>
        <source>Unable to generate temporary cache directory.</source>
        <translation>Impossible de créer le répertoire de cache temporaire.</translation>
    </message>
    <message>
        <source>&apos;dpkg -e&apos; command returned an error: </source>
        <translation>La commande « dpkg -e » a renvoyé une erreur : </translation>
    </message>
    <message>
        <source>&apos;dpkg -x&apos; command returned an error: </source>
        <translation>La commande « dpkg -x » a renvoyé une erreur : </translation>
    </message>
    <message>
        <source>&apos;zcat&apos; command returned an error: </source>
        <translation>La commande « zcat » a renvoyé une erreur : </translation>
    </message>
    <message>
        <source>Unable to generate temporary cache.</source>
        <translation>Impossible de créer le cache temporaire.</translation>
    </message>
    <message>
        <source>&apos;dpkg --fsys-tarfile&apos; command returned an error: </source>
        <translation>La commande « dpkg --fsys-tarfile » a renvoyé une erreur : </translation>
    </message>
    <message>
        <source>&apos;tar -tf&apos; command returned an error: </source>
        <translation>La commande « tar -tf » a renvoyé une erreur : </translation>
    </message>
    <message>
        <source>File cannot be read.</source>
        <translation>Le fichier ne peut pas être lu.</translation>
    </message>
</context>
<context>
    <name>zemo::ZeArchiveExtractor</name>
    <message>
        <source>The extraction was cancelled.</source>
        <translation>L’extraction a été annulée.</translation>
    </message>
    <message>
        <source>Archive not found: %1</source>
        <translation>Archive introuvable : %1</translation>
    </message>
    <message>
        <source>Unable to create the directory %1</source>
        <translation>Impossible de créer le répertoire %1</translation>
    </message>
    <message>
        <source>Unable to create a staging directory in %1</source>
        <translation>Impossible de créer un répertoire intermédiaire dans %1</translation>
    </message>
    <message>
        <source>Out of memory.</source>
        <translation>Mémoire insuffisante.</translation>
    </message>
    <message>
        <source>Unable to open the archive %1: %2</source>
        <translation>Impossible d’ouvrir l’archive %1 : %2</translation>
    </message>
    <message>
        <source>Unable to move %1 into place.</source>
        <translation>Impossible de mettre %1 en place.</translation>
    </message>
    <message>
        <source>The archive member %1 points outside the target directory.</source>
        <translation>Le membre d’archive %1 pointe hors du répertoire cible.</translation>
    </message>
    <message>
        <source>The archive member %1 is neither a file, a directory nor a link.</source>
        <translation>Le membre d’archive %1 n’est ni un fichier, ni un répertoire, ni un lien.</translation>
    </message>
    <message>
        <source>Unable to write %1: %2</source>
        <translation>Impossible d’écrire %1 : %2</translation>
    </message>
    <message>
        <source>Unable to read %1 from the archive: %2</source>
        <translation>Impossible de lire %1 dans l’archive : %2</translation>
    </message>
    <message>
        <source>Unable to read the archive %1: %2</source>
        <translation>Impossible de lire l’archive %1 : %2</translation>
    </message>
    <message>
        <source>Unable to finish writing: %1</source>
        <translation>Impossible de terminer l’écriture : %1</translation>
    </message>
    <message>
        <source>Unable to open the archive %1.</source>
        <translation>Impossible d’ouvrir l’archive %1.</translation>
    </message>
    <message>
        <source>The archive member %1 is not encrypted.</source>
        <translation>Le membre d’archive %1 n’est pas chiffré.</translation>
    </message>
    <message>
        <source>The archive %1 expands to more than %2 times its size and was refused.</source>
        <translation>L’archive %1 se décompresse à plus de %2 fois sa taille et a été refusée.</translation>
    </message>
    <message>
        <source>The archive %1 expands past the free space of %2.</source>
        <translation>L’archive %1 se décompresse au-delà de l’espace libre de %2.</translation>
    </message>
    <message>
        <source>Unable to open the directory %1</source>
        <translation>Impossible d’ouvrir le répertoire %1</translation>
    </message>
    <message>
        <source>Unable to enter the staging directory in %1</source>
        <translation>Impossible d’entrer dans le répertoire intermédiaire de %1</translation>
    </message>
</context>
<context>
    <name>zemo::ZeControllerScript</name>
    <message>
        <source>Failed to write to the script file. Please check if the file is not read-only or disk space is available.</source>
        <translation>Échec de l’écriture du fichier de script. Vérifiez que le fichier n’est pas en lecture seule et qu’il reste de l’espace disque.</translation>
    </message>
    <message>
        <source>Failed to flush the script file contents. Please check if the disk is not full or write-protected.</source>
        <translation>Échec de l’écriture sur disque du contenu du fichier de script. Vérifiez que le disque n’est pas plein ni protégé en écriture.</translation>
    </message>
    <message>
        <source>The script file cannot be granted executable permission.</source>
        <translation>Impossible de rendre le fichier de script exécutable.</translation>
    </message>
    <message>
        <source>The script file could not be made executable. Please check if you have the necessary permissions to modify file permissions.</source>
        <translation>Le fichier de script n’a pas pu être rendu exécutable. Vérifiez que vous avez les droits nécessaires pour modifier les permissions des fichiers.</translation>
    </message>
    <message>
        <source>The script was killed or crashed.</source>
        <translation>Le script a été tué ou s’est arrêté brutalement.</translation>
    </message>
    <message>
        <source>Unable to open the script file for writing. Please check if the file path is correct and you have write permissions.</source>
        <translation>Impossible d’ouvrir le fichier de script en écriture. Vérifiez que le chemin du fichier est correct et que vous avez les droits d’écriture.</translation>
    </message>
</context>
<context>
    <name>zemo::ZeDpkgStates</name>
    <message>
        <source>not-installed</source>
        <translation>non installé</translation>
    </message>
    <message>
        <source>config-files</source>
        <translation>fichiers de configuration seuls</translation>
    </message>
    <message>
        <source>half-installed</source>
        <translation>à moitié installé</translation>
    </message>
    <message>
        <source>unpacked</source>
        <translation>décompressé</translation>
    </message>
    <message>
        <source>half-configured</source>
        <translation>à moitié configuré</translation>
    </message>
    <message>
        <source>triggers-awaited</source>
        <translation>en attente de déclencheurs</translation>
    </message>
    <message>
        <source>triggers-pending</source>
        <translation>déclencheurs en attente</translation>
    </message>
    <message>
        <source>installed</source>
        <translation>installé</translation>
    </message>
    <message>
        <source>not installed</source>
        <translation>non installé</translation>
    </message>
</context>
<context>
    <name>zemo::ZeHistory</name>
    <message>
        <source>Unable to open the .patchinfo file for writing. Please check if the file path is correct and you have write permissions.</source>
        <translation>Impossible d’ouvrir le fichier .patchinfo en écriture. Vérifiez que le chemin du fichier est correct et que vous avez les droits d’écriture.</translation>
    </message>
    <message>
        <source>No such record.</source>
        <translation>Enregistrement introuvable.</translation>
    </message>
    <message>
        <source>The installed-patch history holds no record of this installation: nothing was removed.</source>
        <translation>L’historique des correctifs installés ne contient aucun enregistrement de cette installation : rien n’a été supprimé.</translation>
    </message>
</context>
<context>
    <name>zemo::ZeLeftovers</name>
    <message>
        <source>The installed-patch history %1 cannot be read: no backup is deleted.</source>
        <translation>L&apos;historique des correctifs installés %1 ne peut pas être lu : aucune sauvegarde n&apos;est supprimée.</translation>
    </message>
    <message>
        <source>Kept %1: a backup that no installation record names. Delete it once it is no longer needed.</source>
        <translation>%1 est conservée : aucun enregistrement d&apos;installation ne nomme cette sauvegarde. Supprimez-la lorsqu&apos;elle n&apos;est plus utile.</translation>
    </message>
</context>
<context>
    <name>zemo::ZePackageFileTask</name>
    <message>
        <source>Initialize task...</source>
        <translation>Initialisation de la tâche…</translation>
    </message>
    <message>
        <source>File path is empty.</source>
        <translation>Le chemin du fichier est vide.</translation>
    </message>
    <message>
        <source>File not found.</source>
        <translation>Fichier introuvable.</translation>
    </message>
    <message>
        <source>Creating a temporary cache directory...</source>
        <translation>Création d’un répertoire de cache temporaire…</translation>
    </message>
    <message>
        <source>Unable to generate temporary cache directory.</source>
        <translation>Impossible de créer le répertoire de cache temporaire.</translation>
    </message>
</context>
<context>
    <name>zemo::ZeProject</name>
    <message>
        <source>true</source>
        <translation>oui</translation>
    </message>
    <message>
        <source>false</source>
        <translation>non</translation>
    </message>
    <message>
        <source>Name: </source>
        <translation>Nom : </translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>Version : </translation>
    </message>
    <message>
        <source>Description: </source>
        <translation>Description : </translation>
    </message>
    <message>
        <source>UUID: </source>
        <translation>UUID : </translation>
    </message>
    <message>
        <source>Datetime: </source>
        <translation>Date et heure : </translation>
    </message>
    <message>
        <source>Password: </source>
        <translation>Mot de passe : </translation>
    </message>
    <message>
        <source>Arch: </source>
        <translation>Architecture : </translation>
    </message>
    <message>
        <source>Package Count: </source>
        <translation>Nombre de paquets : </translation>
    </message>
    <message>
        <source>Need OS Reboot: </source>
        <translation>Redémarrage du système requis : </translation>
    </message>
    <message>
        <source>Need OS Backup: </source>
        <translation>Sauvegarde du système requise : </translation>
    </message>
    <message>
        <source>Rollback Support: </source>
        <translation>Retour arrière possible : </translation>
    </message>
    <message>
        <source>Install Mode: </source>
        <translation>Mode d’installation : </translation>
    </message>
    <message>
        <source>Install as Many Packages as Possible: </source>
        <translation>Installer le plus de paquets possible : </translation>
    </message>
    <message>
        <source>Allow Laptops to be Left Unplugged: </source>
        <translation>Autoriser les portables sur batterie : </translation>
    </message>
    <message>
        <source>Block Installation on Unhealthy Environment: </source>
        <translation>Bloquer l’installation si l’environnement est défaillant : </translation>
    </message>
    <message>
        <source>Has Enabling Controller Script: </source>
        <translation>Script de contrôle d’activation : </translation>
    </message>
    <message>
        <source>Has Pre-Installation Script: </source>
        <translation>Script de pré-installation : </translation>
    </message>
    <message>
        <source>Has Post-Installation Script: </source>
        <translation>Script de post-installation : </translation>
    </message>
    <message>
        <source>OS Match: </source>
        <translation>Correspondance du système : </translation>
    </message>
    <message>
        <source>License: </source>
        <translation>Licence : </translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projet</translation>
    </message>
    <message>
        <source>Package</source>
        <translation>Paquet</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Arch</source>
        <translation>Architecture</translation>
    </message>
    <message>
        <source>Valid</source>
        <translation>Valide</translation>
    </message>
    <message>
        <source>Force</source>
        <translation>Forcé</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Groupe</translation>
    </message>
    <message>
        <source>--</source>
        <translation>--</translation>
    </message>
</context>
<context>
    <name>zemo::ZeRollbackEnding</name>
    <message>
        <source>dpkg left work unfinished; finishing it once: dpkg %1</source>
        <translation>dpkg a laissé du travail inachevé ; il est terminé une fois : dpkg %1</translation>
    </message>
    <message>
        <source>dpkg could not finish its work (exit status %1).</source>
        <translation>dpkg n’a pas pu terminer son travail (code de sortie %1).</translation>
    </message>
    <message>
        <source>These packages are not as the rollback found them, and the backup does not hold them: %1.</source>
        <translation>Ces paquets ne sont pas tels que l’annulation les a trouvés, et la sauvegarde ne les contient pas : %1.</translation>
    </message>
    <message>
        <source>%1 (%2, needs to be reinstalled)</source>
        <translation>%1 (%2, doit être réinstallé)</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1 (%2 %3, added by the installation)</source>
        <translation>%1 (%2 %3, ajouté par l’installation)</translation>
    </message>
    <message>
        <source>%1 (the backup&apos;s package cannot be read: %2)</source>
        <translation>%1 (le paquet de la sauvegarde ne peut pas être lu : %2)</translation>
    </message>
    <message numerus="yes">
        <source> and %n more</source>
        <translation>
            <numerusform> et %n autre</numerusform>
            <numerusform> et %n autres</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 (its files cannot be compared with the backup&apos;s package: %2)</source>
        <translation>%1 (ses fichiers ne peuvent pas être comparés avec le paquet de la sauvegarde : %2)</translation>
    </message>
    <message>
        <source>%1 (missing files: %2)</source>
        <translation>%1 (fichiers manquants : %2)</translation>
    </message>
    <message>
        <source>%1 (not installed, was %2)</source>
        <translation>%1 (non installé, était %2)</translation>
    </message>
    <message>
        <source>%1 (%2 %3, was %4)</source>
        <translation>%1 (%2 %3, était %4)</translation>
    </message>
    <message>
        <source>The record of the installation and its backup are kept, so that the rollback can be made again once dpkg&apos;s work is finished. If the problem persists, contact support for assistance.</source>
        <translation>L’enregistrement de l’installation et sa sauvegarde sont conservés, afin que l’annulation puisse être refaite une fois le travail de dpkg terminé. Si le problème persiste, contactez le support.</translation>
    </message>
    <message>
        <source>dpkg&apos;s database could not be read: %1</source>
        <translation>La base de données de dpkg n’a pas pu être lue : %1</translation>
    </message>
    <message>
        <source>%1 (%2, was not installed)</source>
        <translation>%1 (%2, n’était pas installé)</translation>
    </message>
    <message>
        <source>%1 (%2, was %3)</source>
        <translation>%1 (%2, était %3)</translation>
    </message>
    <message>
        <source>These packages are not as they were before the installation, and the backup does not hold them: %1.</source>
        <translation>Ces paquets ne sont pas tels qu’ils étaient avant l’installation, et la sauvegarde ne les contient pas : %1.</translation>
    </message>
    <message>
        <source>The system is not as it was before the installation; these packages are not: %1.</source>
        <translation>Le système n’est pas tel qu’il était avant l’installation ; ces paquets ne le sont pas : %1.</translation>
    </message>
    <message>
        <source>dpkg could not configure %1: a package script fails, and the log tells why.</source>
        <translation>dpkg n’a pas pu configurer %1 : un script de paquet échoue, et le journal dit pourquoi.</translation>
    </message>
    <message>
        <source>dpkg refuses to configure %1 while its instances are at different versions (%2): it configures the instances of a Multi-Arch: same package only at one version.</source>
        <translation>dpkg refuse de configurer %1 tant que ses instances sont à des versions différentes (%2) : il ne configure les instances d’un paquet Multi-Arch: same qu’à une même version.</translation>
    </message>
    <message>
        <source>dpkg refuses to configure %1 while %2 is left half installed: it configures an instance of a package only once the others are unpacked.</source>
        <translation>dpkg refuse de configurer %1 tant que %2 reste à moitié installé : il ne configure une instance d’un paquet qu’une fois les autres dépaquetées.</translation>
    </message>
    <message>
        <source>dpkg --configure -a does not finish a package left half installed: reinstall %1.</source>
        <translation>dpkg --configure -a ne termine pas un paquet laissé à moitié installé : réinstallez %1.</translation>
    </message>
    <message>
        <source>dpkg --configure -a does not finish a package left half installed; rolling the update back again puts the backup&apos;s package back: %1</source>
        <translation>dpkg --configure -a ne termine pas un paquet laissé à moitié installé ; annuler de nouveau la mise à jour remet le paquet de la sauvegarde : %1</translation>
    </message>
    <message>
        <source>dpkg --configure -a does not finish a package left half installed: reinstall %1, then roll the update back again: %2</source>
        <translation>dpkg --configure -a ne termine pas un paquet laissé à moitié installé : réinstallez %1, puis annulez de nouveau la mise à jour : %2</translation>
    </message>
    <message>
        <source>Remove what the installation added: %1</source>
        <translation>Supprimez ce que l’installation a ajouté : %1</translation>
    </message>
    <message>
        <source>Remove what was installed since the installation began: %1</source>
        <translation>Supprimez ce qui a été installé depuis le début de l’installation : %1</translation>
    </message>
    <message>
        <source>Not every file could be told changed or not since the backup: the files are compared by their content.</source>
        <translation>Impossible de savoir pour chaque fichier s’il a changé depuis la sauvegarde : les fichiers sont comparés par leur contenu.</translation>
    </message>
    <message>
        <source>Reinstall these packages in the versions they had before: %1.</source>
        <translation>Réinstallez ces paquets dans les versions qu’ils avaient avant : %1.</translation>
    </message>
    <message>
        <source>Once the cause is dealt with, let dpkg configure what it could not: %1</source>
        <translation>Une fois la cause réglée, laissez dpkg configurer ce qu’il n’a pas pu : %1</translation>
    </message>
    <message>
        <source>Then try the rollback again.</source>
        <translation>Puis relancez l’annulation.</translation>
    </message>
    <message>
        <source>Once the cause is dealt with, try the rollback again.</source>
        <translation>Une fois la cause réglée, relancez l’annulation.</translation>
    </message>
    <message>
        <source>Try the rollback again.</source>
        <translation>Relancez l’annulation.</translation>
    </message>
    <message>
        <source>Then roll the update back again: %1</source>
        <translation>Puis annulez de nouveau la mise à jour : %1</translation>
    </message>
    <message>
        <source>Once the cause is dealt with, roll the update back again: %1</source>
        <translation>Une fois la cause réglée, annulez de nouveau la mise à jour : %1</translation>
    </message>
    <message>
        <source>Roll the update back again: %1</source>
        <translation>Annulez de nouveau la mise à jour : %1</translation>
    </message>
    <message>
        <source>; </source>
        <translation> ; </translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask</name>
    <message>
        <source>File save path is empty.</source>
        <translation>Le chemin d’enregistrement du fichier est vide.</translation>
    </message>
    <message>
        <source>No Report Found.</source>
        <translation>Aucun rapport trouvé.</translation>
    </message>
    <message>
        <source>Unexpectedly triggered an error and the task was not completed.</source>
        <translation>Une erreur inattendue s’est produite et la tâche n’a pas été terminée.</translation>
    </message>
    <message>
        <source>%1:%2</source>
        <translation>%1:%2</translation>
    </message>
    <message>
        <source>Task accomplished.</source>
        <translation>Tâche accomplie.</translation>
    </message>
    <message>
        <source>Suggestion</source>
        <translation>Suggestion</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTaskReport</name>
    <message>
        <source>File save path is empty.</source>
        <translation>Le chemin d’enregistrement du fichier est vide.</translation>
    </message>
    <message>
        <source>Failed to convert html format</source>
        <translation>Échec de la conversion au format HTML</translation>
    </message>
    <message>
        <source>Basic</source>
        <translation>Informations de base</translation>
    </message>
    <message>
        <source>Task: </source>
        <translation>Tâche : </translation>
    </message>
    <message>
        <source>UUID: </source>
        <translation>UUID : </translation>
    </message>
    <message>
        <source>Start Time: </source>
        <translation>Heure de début : </translation>
    </message>
    <message>
        <source>Finish Time: </source>
        <translation>Heure de fin : </translation>
    </message>
    <message>
        <source>Execution Result: </source>
        <translation>Résultat de l’exécution : </translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Échec</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Succès</translation>
    </message>
    <message>
        <source>Exit Code: </source>
        <translation>Code de sortie : </translation>
    </message>
    <message>
        <source>Last Error: </source>
        <translation>Dernière erreur : </translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Journal</translation>
    </message>
    <message>
        <source>Failed to convert markdown format</source>
        <translation>Échec de la conversion au format Markdown</translation>
    </message>
    <message>
        <source>File cannot be written: </source>
        <translation>Impossible d’écrire le fichier : </translation>
    </message>
    <message>
        <source>An exception occurred on a file write: </source>
        <translation>Une anomalie s’est produite lors de l’écriture du fichier : </translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_CheckEnablingController</name>
    <message>
        <source>Initialize task...</source>
        <translation>Initialisation de la tâche…</translation>
    </message>
    <message>
        <source>Checking patch metadata...</source>
        <translation>Vérification des métadonnées du correctif…</translation>
    </message>
    <message>
        <source>Patch metadata is missing or corrupted.</source>
        <translation>Les métadonnées du correctif sont absentes ou endommagées.</translation>
    </message>
    <message>
        <source>Patch metadata is missing or corrupted. Please try to re-run the installation program and if the problem persists, contact a technician.</source>
        <translation>Les métadonnées du correctif sont absentes ou endommagées. Relancez le programme d’installation et, si le problème persiste, contactez un technicien.</translation>
    </message>
    <message>
        <source>Encrypted patch metadata</source>
        <translation>Métadonnées du correctif chiffrées</translation>
    </message>
    <message>
        <source>The patch metadata information is still unlocked. Please try to re-run the installer and contact a technician if the problem persists.</source>
        <translation>Les métadonnées du correctif ne sont toujours pas déverrouillées. Relancez le programme d’installation et contactez un technicien si le problème persiste.</translation>
    </message>
    <message>
        <source>Enabling Configuration Intercept Triggers.</source>
        <translation>Activation des déclencheurs d’interception de la configuration.</translation>
    </message>
    <message>
        <source>Enabling controller script is empty and does not need to be executed.</source>
        <translation>Le script de contrôle d’activation est vide et n’a pas besoin d’être exécuté.</translation>
    </message>
    <message>
        <source>Grouping directory lost.</source>
        <translation>Répertoire des groupes perdu.</translation>
    </message>
    <message>
        <source>Please close the program and open it again to try again, if the problem persists contact a technician.</source>
        <translation>Fermez le programme puis rouvrez-le pour réessayer ; si le problème persiste, contactez un technicien.</translation>
    </message>
    <message>
        <source>Enabling controller script being extracted...</source>
        <translation>Extraction du script de contrôle d’activation…</translation>
    </message>
    <message>
        <source>The enabling controller script could not be run.</source>
        <translation>Le script de contrôle d’activation n’a pas pu être exécuté.</translation>
    </message>
    <message>
        <source>This update does not apply to the current operating system.</source>
        <translation>Cette mise à jour ne s’applique pas au système d’exploitation actuel.</translation>
    </message>
    <message>
        <source>Passed the Enable Controller Check task.</source>
        <translation>La vérification du contrôle d’activation a réussi.</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_CheckGroupState</name>
    <message>
        <source>Initialize task...</source>
        <translation>Initialisation de la tâche…</translation>
    </message>
    <message>
        <source>Checking patch metadata...</source>
        <translation>Vérification des métadonnées du correctif…</translation>
    </message>
    <message>
        <source>Patch metadata is missing or corrupted.</source>
        <translation>Les métadonnées du correctif sont absentes ou endommagées.</translation>
    </message>
    <message>
        <source>Patch metadata is missing or corrupted. Please try to re-run the installation program and if the problem persists, contact a technician.</source>
        <translation>Les métadonnées du correctif sont absentes ou endommagées. Relancez le programme d’installation et, si le problème persiste, contactez un technicien.</translation>
    </message>
    <message>
        <source>Encrypted patch metadata</source>
        <translation>Métadonnées du correctif chiffrées</translation>
    </message>
    <message>
        <source>The patch metadata information is still unlocked. Please try to re-run the installer and contact a technician if the problem persists.</source>
        <translation>Les métadonnées du correctif ne sont toujours pas déverrouillées. Relancez le programme d’installation et contactez un technicien si le problème persiste.</translation>
    </message>
    <message>
        <source>The patch/expansion disk does not contain groupings and does not need to perform status determination.</source>
        <translation>Le correctif ou le disque d’extension ne contient aucun groupe ; aucune vérification d’état n’est nécessaire.</translation>
    </message>
    <message>
        <source>Enabling Configuration Intercept Triggers.</source>
        <translation>Activation des déclencheurs d’interception de la configuration.</translation>
    </message>
    <message>
        <source>Acquiring System Information</source>
        <translation>Récupération des informations système</translation>
    </message>
    <message>
        <source>Grouping status check tasks were completed.</source>
        <translation>Les vérifications d’état des groupes sont terminées.</translation>
    </message>
    <message>
        <source>Verification controller script for group &quot;%1&quot; is being prepared for execution...</source>
        <translation>Préparation de l’exécution du script de contrôle de vérification du groupe « %1 »…</translation>
    </message>
    <message>
        <source>The verification controller script of group &quot;%1&quot; could not be run.</source>
        <translation>Le script de contrôle de vérification du groupe « %1 » n’a pas pu être exécuté.</translation>
    </message>
    <message>
        <source>Enabling controller script is empty and does not need to be executed.</source>
        <translation>Le script de contrôle d’activation est vide et n’a pas besoin d’être exécuté.</translation>
    </message>
    <message>
        <source>Grouping directory lost.</source>
        <translation>Répertoire des groupes perdu.</translation>
    </message>
    <message>
        <source>Please close the program and open it again to try again, if the problem persists contact a technician.</source>
        <translation>Fermez le programme puis rouvrez-le pour réessayer ; si le problème persiste, contactez un technicien.</translation>
    </message>
    <message>
        <source>Enabling controller script for group &quot;%1&quot; is being prepared for execution...</source>
        <translation>Préparation de l’exécution du script de contrôle d’activation du groupe « %1 »…</translation>
    </message>
    <message>
        <source>The enabling controller script of group &quot;%1&quot; could not be run.</source>
        <translation>Le script de contrôle d’activation du groupe « %1 » n’a pas pu être exécuté.</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_Deb822DependencyFitting</name>
    <message>
        <source>About to start acquiring the operating system software package environment.</source>
        <translation>Récupération imminente de l’environnement des paquets du système d’exploitation.</translation>
    </message>
    <message>
        <source>Unable to Acquire System Information: </source>
        <translation>Impossible de récupérer les informations système : </translation>
    </message>
    <message>
        <source>Please confirm once again whether the current environment has read and write permissions, and attempt to check the integrity of the operating system.</source>
        <translation>Vérifiez de nouveau que l’environnement actuel dispose des droits de lecture et d’écriture, et contrôlez l’intégrité du système d’exploitation.</translation>
    </message>
    <message>
        <source>Initializing package environment lookup table...</source>
        <translation>Initialisation de la table de recherche de l’environnement des paquets…</translation>
    </message>
    <message>
        <source>Some packages cannot be fitted.</source>
        <translation>Certains paquets ne peuvent pas être ajustés.</translation>
    </message>
    <message>
        <source>Due to dependency issues, some packages did not pass the fitting determination.</source>
        <translation>En raison de problèmes de dépendances, certains paquets n’ont pas passé l’ajustement.</translation>
    </message>
    <message>
        <source>Initializing the software package query table for fitting.</source>
        <translation>Initialisation de la table de recherche des paquets pour l’ajustement.</translation>
    </message>
    <message>
        <source>Start fitting package dependencies...</source>
        <translation>Début de l’ajustement des dépendances des paquets…</translation>
    </message>
    <message>
        <source>Compiling the environment...</source>
        <translation>Compilation de l’environnement…</translation>
    </message>
    <message>
        <source>Attempting initial full fitting...</source>
        <translation>Tentative d’ajustement complet initial…</translation>
    </message>
    <message>
        <source>Starting the %1 round of the fitting process, the number of remaining packages to be fitted %2.</source>
        <translation>Début du tour %1 de l’ajustement ; paquets restant à ajuster : %2.</translation>
    </message>
    <message>
        <source>Determining whether a circular dependency.</source>
        <translation>Recherche d’une dépendance circulaire.</translation>
    </message>
    <message>
        <source>Discover cyclic dependencies.</source>
        <translation>Dépendances circulaires découvertes.</translation>
    </message>
    <message>
        <source>Circular Dependency Package Group</source>
        <translation>Groupe de paquets à dépendance circulaire</translation>
    </message>
    <message>
        <source>Initialize task...</source>
        <translation>Initialisation de la tâche…</translation>
    </message>
    <message>
        <source>Internal data anomalies or corruption</source>
        <translation>Données internes anormales ou endommagées</translation>
    </message>
    <message>
        <source>Restart the program and try installing it again. If the problem persists, contact technical support for assistance.</source>
        <translation>Redémarrez le programme et relancez l’installation. Si le problème persiste, contactez l’assistance technique.</translation>
    </message>
    <message>
        <source>Checking the self-consistency of package environment...</source>
        <translation>Vérification de la cohérence de l’environnement des paquets…</translation>
    </message>
    <message>
        <source>The target environment is not self-consistent.</source>
        <translation>L’environnement cible n’est pas cohérent.</translation>
    </message>
    <message>
        <source>The current system software package environment has detected existing faults or issues, and the installation program cannot proceed. You may attempt to repair package dependencies, for instance, by using the sudo apt-get install -f command to fix the broken dependencies, or you can update the package list and then try to install the patch again.</source>
        <translation>L’environnement des paquets du système présente déjà des défauts et le programme d’installation ne peut pas continuer. Vous pouvez essayer de réparer les dépendances des paquets, par exemple avec la commande sudo apt-get install -f, ou mettre à jour la liste des paquets puis réessayer d’installer le correctif.</translation>
    </message>
    <message>
        <source>The fitting process was completed.</source>
        <translation>L’ajustement est terminé.</translation>
    </message>
    <message>
        <source>Invalid Package</source>
        <translation>Paquet non valide</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_Deb822DependencyFittingV2</name>
    <message>
        <source>dpkg left its work on this package unfinished; let dpkg finish it first: dpkg --configure -a</source>
        <translation>dpkg a laissé son travail sur ce paquet inachevé ; laissez d'abord dpkg le terminer : dpkg --configure -a</translation>
    </message>
    <message>
        <source>No order of unpacking and configuring meets the pre-dependencies and conflicts among: %1</source>
        <translation>Aucun ordre de dépaquetage et de configuration ne satisfait les pré-dépendances et les conflits entre : %1</translation>
    </message>
    <message>
        <source>Planning the unpacking and configuration of the packages...</source>
        <translation>Planification du dépaquetage et de la configuration des paquets...</translation>
    </message>
    <message>
        <source>Invalid Package</source>
        <translation>Paquet non valide</translation>
    </message>
    <message>
        <source>Dependency not found: </source>
        <translation>Dépendance introuvable : </translation>
    </message>
    <message>
        <source>Multi-Arch: same instances must be at one version; dpkg configures none of them otherwise. Also needed: </source>
        <translation>Les instances Multi-Arch: same doivent être à une même version ; sinon dpkg n’en configure aucune. Également requis : </translation>
    </message>
    <message>
        <source>Conflict detected: </source>
        <translation>Conflit détecté : </translation>
    </message>
    <message>
        <source>Located in an unselected group or not depended upon by other components, no installation required</source>
        <translation>Dans un groupe non sélectionné ou dont aucun autre composant ne dépend : installation inutile</translation>
    </message>
    <message>
        <source>Redundant packages, no installation required</source>
        <translation>Paquet redondant : installation inutile</translation>
    </message>
    <message>
        <source>Version lower than or equal to the target environment, no installation required (%1)</source>
        <translation>Version inférieure ou égale à celle de l’environnement cible : installation inutile (%1)</translation>
    </message>
    <message>
        <source>Internal data anomalies or corruption</source>
        <translation>Données internes anormales ou endommagées</translation>
    </message>
    <message>
        <source>Restart the program and try installing it again. If the problem persists, contact technical support for assistance.</source>
        <translation>Redémarrez le programme et relancez l’installation. Si le problème persiste, contactez l’assistance technique.</translation>
    </message>
    <message>
        <source>Reading system environment anchor data...</source>
        <translation>Lecture des données d’ancrage de l’environnement système…</translation>
    </message>
    <message>
        <source>Unable to Acquire System Information: </source>
        <translation>Impossible de récupérer les informations système : </translation>
    </message>
    <message>
        <source>Please confirm once again whether the current environment has read and write permissions, and attempt to check the integrity of the operating system.</source>
        <translation>Vérifiez de nouveau que l’environnement actuel dispose des droits de lecture et d’écriture, et contrôlez l’intégrité du système d’exploitation.</translation>
    </message>
    <message>
        <source>Initializing package environment lookup table...</source>
        <translation>Initialisation de la table de recherche de l’environnement des paquets…</translation>
    </message>
    <message>
        <source>Checking the self-consistency of package environment...</source>
        <translation>Vérification de la cohérence de l’environnement des paquets…</translation>
    </message>
    <message>
        <source>The target environment is not self-consistent.</source>
        <translation>L’environnement cible n’est pas cohérent.</translation>
    </message>
    <message>
        <source>The current system software package environment has detected existing faults or issues, and the installation program cannot proceed. You may attempt to repair package dependencies, for instance, by using the sudo apt-get install -f command to fix the broken dependencies, or you can update the package list and then try to install the patch again.</source>
        <translation>L’environnement des paquets du système présente déjà des défauts et le programme d’installation ne peut pas continuer. Vous pouvez essayer de réparer les dépendances des paquets, par exemple avec la commande sudo apt-get install -f, ou mettre à jour la liste des paquets puis réessayer d’installer le correctif.</translation>
    </message>
    <message>
        <source>The fitting process was completed.</source>
        <translation>L’ajustement est terminé.</translation>
    </message>
    <message>
        <source>Reasoning about dependency chains...</source>
        <translation>Déduction des chaînes de dépendances…</translation>
    </message>
    <message>
        <source>Start fitting package dependencies...</source>
        <translation>Début de l’ajustement des dépendances des paquets…</translation>
    </message>
    <message>
        <source>Attempting initial full fitting...</source>
        <translation>Tentative d’ajustement complet initial…</translation>
    </message>
    <message>
        <source>Some packages cannot be fitted.</source>
        <translation>Certains paquets ne peuvent pas être ajustés.</translation>
    </message>
    <message>
        <source>Due to dependency issues, some packages did not pass the fitting determination.</source>
        <translation>En raison de problèmes de dépendances, certains paquets n’ont pas passé l’ajustement.</translation>
    </message>
    <message>
        <source>Starting the %1 round of the fitting process with %2 groups of source packages remaining to be fitted.</source>
        <translation>Début du tour %1 de l’ajustement ; %2 groupes de paquets source restent à ajuster.</translation>
    </message>
    <message>
        <source>Determining whether a circular dependency.</source>
        <translation>Recherche d’une dépendance circulaire.</translation>
    </message>
    <message>
        <source>Discover cyclic dependencies.</source>
        <translation>Dépendances circulaires découvertes.</translation>
    </message>
    <message>
        <source>Circular Dependency Package Group</source>
        <translation>Groupe de paquets à dépendance circulaire</translation>
    </message>
    <message>
        <source>Not installed: it can only be installed together with packages whose dependencies cannot be met</source>
        <translation>Non installé : il ne peut être installé qu&apos;avec des paquets dont les dépendances ne peuvent pas être satisfaites</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_DiffProject</name>
    <message>
        <source>true</source>
        <translation>oui</translation>
    </message>
    <message>
        <source>false</source>
        <translation>non</translation>
    </message>
    <message>
        <source>====== Basic ======
</source>
        <translation>====== Informations de base ======
</translation>
    </message>
    <message>
        <source>name: </source>
        <translation>nom : </translation>
    </message>
    <message>
        <source>version: </source>
        <translation>version : </translation>
    </message>
    <message>
        <source>whatsnew: </source>
        <translation>nouveautés : </translation>
    </message>
    <message>
        <source>uuid: </source>
        <translation>uuid : </translation>
    </message>
    <message>
        <source>datetime: </source>
        <translation>date et heure : </translation>
    </message>
    <message>
        <source>arch: </source>
        <translation>architecture : </translation>
    </message>
    <message>
        <source>need os reboot: </source>
        <translation>redémarrage du système requis : </translation>
    </message>
    <message>
        <source>need os backup: </source>
        <translation>sauvegarde du système requise : </translation>
    </message>
    <message>
        <source>rollback support: </source>
        <translation>retour arrière possible : </translation>
    </message>
    <message>
        <source>allow laptops tobe left unplugged: </source>
        <translation>portables autorisés sur batterie : </translation>
    </message>
    <message>
        <source>allow multiple installations: </source>
        <translation>installations multiples autorisées : </translation>
    </message>
    <message>
        <source>generate patchinfo content: </source>
        <translation>écrire l’historique des correctifs : </translation>
    </message>
    <message>
        <source>block installation on unhealthy environment: </source>
        <translation>bloquer l’installation si l’environnement est défaillant : </translation>
    </message>
    <message>
        <source>install as many packages as possible: </source>
        <translation>installer le plus de paquets possible : </translation>
    </message>
    <message>
        <source>allow user to view report: </source>
        <translation>l’utilisateur peut consulter le rapport : </translation>
    </message>
    <message>
        <source>install mode: </source>
        <translation>mode d’installation : </translation>
    </message>
    <message>
        <source>passwd: </source>
        <translation>mot de passe : </translation>
    </message>
    <message>
        <source>default savepath: </source>
        <translation>chemin d’enregistrement par défaut : </translation>
    </message>
    <message>
        <source>alternate savepath: </source>
        <translation>chemin d’enregistrement de rechange : </translation>
    </message>
    <message>
        <source>strategy: </source>
        <translation>stratégie : </translation>
    </message>
    <message>
        <source>allow user change backup location: </source>
        <translation>l’utilisateur peut changer l’emplacement de sauvegarde : </translation>
    </message>
    <message>
        <source>cleanup outdate backups after installation: </source>
        <translation>nettoyer les sauvegardes périmées après l’installation : </translation>
    </message>
    <message>
        <source>enabling alternate backup location: </source>
        <translation>emplacement de sauvegarde de rechange activé : </translation>
    </message>
    <message>
        <source>allow user skip backup process: </source>
        <translation>l’utilisateur peut ignorer la sauvegarde : </translation>
    </message>
    <message>
        <source>extra filepath: </source>
        <translation>chemins de fichiers supplémentaires : </translation>
    </message>
    <message>
        <source>====== Backup Config ======
</source>
        <translation>====== Configuration de la sauvegarde ======
</translation>
    </message>
    <message>
        <source>====== OS Match ======
</source>
        <translation>====== Correspondance du système ======
</translation>
    </message>
    <message>
        <source>--- enabling controller ---
</source>
        <translation>--- contrôle d’activation ---
</translation>
    </message>
    <message>
        <source>--- initialization controller ---
</source>
        <translation>--- contrôle d’initialisation ---
</translation>
    </message>
    <message>
        <source>--- pre-installation controller ---
</source>
        <translation>--- contrôle de pré-installation ---
</translation>
    </message>
    <message>
        <source>--- post-installation controller ---
</source>
        <translation>--- contrôle de post-installation ---
</translation>
    </message>
    <message>
        <source>--- verification controller ---
</source>
        <translation>--- contrôle de vérification ---
</translation>
    </message>
    <message>
        <source>====== Controller ======
</source>
        <translation>====== Scripts de contrôle ======
</translation>
    </message>
    <message>
        <source>====== License ======
</source>
        <translation>====== Licence ======
</translation>
    </message>
    <message>
        <source>====== Packages ======
</source>
        <translation>====== Paquets ======
</translation>
    </message>
    <message>
        <source>Damaged data.</source>
        <translation>Données endommagées.</translation>
    </message>
    <message>
        <source>Unknown Error.</source>
        <translation>Erreur inconnue.</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_ExtractInternalData</name>
    <message>
        <source>Initialize task...</source>
        <translation>Initialisation de la tâche…</translation>
    </message>
    <message>
        <source>The extract is complete, located at </source>
        <translation>L’extraction est terminée, emplacement : </translation>
    </message>
    <message>
        <source>Unable to remove the incomplete output directory: </source>
        <translation>Impossible de supprimer le répertoire de sortie incomplet : </translation>
    </message>
    <message>
        <source>Checking data integrity...</source>
        <translation>Vérification de l’intégrité des données…</translation>
    </message>
    <message>
        <source>Unexpected loss of internal data.</source>
        <translation>Perte inattendue de données internes.</translation>
    </message>
    <message>
        <source>No pointer metadata found, this is an internal error, please contact the developer team for technical support.</source>
        <translation>Aucune métadonnée de pointeur trouvée ; il s’agit d’une erreur interne, contactez l’équipe de développement pour obtenir une assistance technique.</translation>
    </message>
    <message>
        <source>Unexpected loss of patch source files.</source>
        <translation>Perte inattendue des fichiers source du correctif.</translation>
    </message>
    <message>
        <source>No patch source file found, it may have been accidentally deleted, please reopen the patch and try again to extract the internal data, contact the developer team for technical support if needed.</source>
        <translation>Aucun fichier source du correctif trouvé ; il a peut-être été supprimé par erreur. Rouvrez le correctif et réessayez d’extraire les données internes ; au besoin, contactez l’équipe de développement pour obtenir une assistance technique.</translation>
    </message>
    <message>
        <source>Internal data cannot be extracted from a legacy patch.</source>
        <translation>Les données internes ne peuvent pas être extraites d’un correctif ancien format.</translation>
    </message>
    <message>
        <source>Only patches in the native format carry internal data that can be extracted.</source>
        <translation>Seuls les correctifs au format natif contiennent des données internes extractibles.</translation>
    </message>
    <message>
        <source>Checking if the target location exists...</source>
        <translation>Vérification de l’existence de l’emplacement cible…</translation>
    </message>
    <message>
        <source>The save path for extracted data does not exist.</source>
        <translation>Le chemin d’enregistrement des données extraites n’existe pas.</translation>
    </message>
    <message>
        <source>Need to set a location that already exists to store the internal data to be exported.</source>
        <translation>Vous devez indiquer un emplacement existant pour stocker les données internes à exporter.</translation>
    </message>
    <message>
        <source>Checking if the target location is writable...</source>
        <translation>Vérification que l’emplacement cible est accessible en écriture…</translation>
    </message>
    <message>
        <source>The save path is not writable.</source>
        <translation>Le chemin d’enregistrement n’est pas accessible en écriture.</translation>
    </message>
    <message>
        <source>Need to set up a location with write access to store internal data to be exported.</source>
        <translation>Vous devez indiquer un emplacement accessible en écriture pour stocker les données internes à exporter.</translation>
    </message>
    <message>
        <source>The save path is a system directory.</source>
        <translation>Le chemin d’enregistrement est un répertoire système.</translation>
    </message>
    <message>
        <source>Need to set up a location of your own, such as a folder in your home directory, to store the internal data to be exported.</source>
        <translation>Vous devez indiquer un emplacement qui vous appartient, par exemple un dossier de votre répertoire personnel, pour stocker les données internes à exporter.</translation>
    </message>
    <message>
        <source>Incorrect extraction key or corrupted file</source>
        <translation>Clé d’extraction incorrecte ou fichier endommagé</translation>
    </message>
    <message>
        <source>Please contact the development team to obtain the extraction key</source>
        <translation>Veuillez contacter l’équipe de développement pour obtenir la clé d’extraction</translation>
    </message>
    <message>
        <source>Internal error: program to which the process points is missing.</source>
        <translation>Erreur interne : le programme désigné par le processus est introuvable.</translation>
    </message>
    <message>
        <source>An internal error has occurred. Please restart the application and try the operation again. If the problem persists, contact support for assistance.</source>
        <translation>Une erreur interne s’est produite. Redémarrez l’application et réessayez l’opération. Si le problème persiste, contactez l’assistance.</translation>
    </message>
    <message>
        <source>Start exporting data to the target location.</source>
        <translation>Début de l’exportation des données vers l’emplacement cible.</translation>
    </message>
    <message>
        <source>Create target directory.</source>
        <translation>Création du répertoire cible.</translation>
    </message>
    <message>
        <source>The save path cannot be written.</source>
        <translation>Le chemin d’enregistrement ne peut pas être écrit.</translation>
    </message>
    <message>
        <source>Start unpacking...</source>
        <translation>Début de la décompression…</translation>
    </message>
    <message>
        <source>No package found in patch.</source>
        <translation>Aucun paquet trouvé dans le correctif.</translation>
    </message>
    <message>
        <source>Uncompressing: </source>
        <translation>Décompression : </translation>
    </message>
    <message>
        <source>Patch metadata file missing: </source>
        <translation>Fichier de métadonnées du correctif manquant : </translation>
    </message>
    <message>
        <source>Please ensure the patch metadata file is present and try again.</source>
        <translation>Vérifiez que le fichier de métadonnées du correctif est présent, puis réessayez.</translation>
    </message>
    <message>
        <source>Failed to decode patch metadata</source>
        <translation>Échec du décodage des métadonnées du correctif</translation>
    </message>
    <message>
        <source>Please check the integrity of the patch file and try the extraction again.</source>
        <translation>Vérifiez l’intégrité du fichier du correctif, puis relancez l’extraction.</translation>
    </message>
    <message>
        <source>Please check the patch extraction process and ensure all files were extracted correctly.</source>
        <translation>Vérifiez le processus d’extraction du correctif et assurez-vous que tous les fichiers ont été extraits correctement.</translation>
    </message>
    <message>
        <source>Unable to modify file permissions.</source>
        <translation>Impossible de modifier les permissions du fichier.</translation>
    </message>
    <message>
        <source>Create container directory.</source>
        <translation>Création du répertoire conteneur.</translation>
    </message>
    <message>
        <source>Generate Project File.</source>
        <translation>Génération du fichier de projet.</translation>
    </message>
    <message>
        <source>Extract configuration file...</source>
        <translation>Extraction du fichier de configuration…</translation>
    </message>
    <message>
        <source>Data is being extracted...</source>
        <translation>Extraction des données…</translation>
    </message>
    <message>
        <source>The earlier output directory could not be put back; it lies at </source>
        <translation>Le répertoire de sortie précédent n’a pas pu être remis en place ; il se trouve à </translation>
    </message>
    <message>
        <source>The save path changed during the extraction.</source>
        <translation>Le chemin d’enregistrement a changé pendant l’extraction.</translation>
    </message>
    <message>
        <source>Please make sure that nothing renames or replaces the save path or the entries in it during the extraction, then try again.</source>
        <translation>Assurez-vous que rien ne renomme ni ne remplace le chemin d’enregistrement ou ses entrées pendant l’extraction, puis réessayez.</translation>
    </message>
    <message>
        <source>The patch data changed after it was verified: </source>
        <translation>Les données du correctif ont changé après leur vérification : </translation>
    </message>
    <message>
        <source>Please make sure that nothing changes the patch files during the extraction and try again.</source>
        <translation>Assurez-vous que rien ne modifie les fichiers du correctif pendant l’extraction, puis réessayez.</translation>
    </message>
    <message>
        <source>%1 does not fit into the free space of %2.</source>
        <translation>%1 dépasse l’espace libre de %2.</translation>
    </message>
    <message>
        <source>Please free some space there and try the extraction again.</source>
        <translation>Libérez de l’espace à cet endroit, puis relancez l’extraction.</translation>
    </message>
    <message>
        <source>Unable to copy the patch data into a private temporary directory: </source>
        <translation>Impossible de copier les données du correctif dans un répertoire temporaire privé : </translation>
    </message>
    <message>
        <source>Please check the disk space and directory permissions and try again.</source>
        <translation>Vérifiez l’espace disque et les permissions du répertoire, puis réessayez.</translation>
    </message>
    <message>
        <source>Part of the configuration folder could not be read with its owner&apos;s rights and was left out: </source>
        <translation>Une partie du dossier de configuration n&apos;a pas pu être lue avec les droits de son propriétaire et a été omise : </translation>
    </message>
    <message>
        <source>Unable to copy the configuration folder: </source>
        <translation>Impossible de copier le dossier de configuration : </translation>
    </message>
    <message>
        <source>Please check the free space of the save path and try the extraction again. If the issue continues, contact technology support for further assistance.</source>
        <translation>Veuillez vérifier l&apos;espace libre du chemin d&apos;enregistrement et relancer l&apos;extraction. Si le problème persiste, contactez l&apos;assistance technique.</translation>
    </message>
    <message>
        <source>The earlier output was kept in part at %1: not all of it could be removed with the rights of the save folder&apos;s owner.</source>
        <translation>La sortie précédente a été conservée en partie dans %1 : elle n&apos;a pas pu être supprimée entièrement avec les droits du propriétaire du dossier d&apos;enregistrement.</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_ImportOrExportGroupingSchemeTemplate</name>
    <message>
        <source>Category Name</source>
        <translation>Nom de la catégorie</translation>
    </message>
    <message>
        <source>Group Name</source>
        <translation>Nom du groupe</translation>
    </message>
    <message>
        <source>Source Package</source>
        <translation>Paquet source</translation>
    </message>
    <message>
        <source>Binary Package</source>
        <translation>Paquet binaire</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Default Select</source>
        <translation>Sélectionné par défaut</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_ImportOrExportPackageConfigTemplate</name>
    <message>
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Package</source>
        <translation>Paquet</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Md5sum</source>
        <translation>Md5sum</translation>
    </message>
    <message>
        <source>Force Installation</source>
        <translation>Installation forcée</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_InstallPPPatch</name>
    <message>
        <source>Initialize task...</source>
        <translation>Initialisation de la tâche…</translation>
    </message>
    <message>
        <source>The patch is not a legacy patch that can be installed.</source>
        <translation>Ce correctif n’est pas un correctif ancien format installable.</translation>
    </message>
    <message>
        <source>Patch metadata is null.</source>
        <translation>Les métadonnées du correctif sont vides.</translation>
    </message>
    <message>
        <source>Please reopen the installer and try the installation again, if the problem persists please contact a technician.</source>
        <translation>Rouvrez le programme d’installation et relancez l’installation ; si le problème persiste, contactez un technicien.</translation>
    </message>
    <message>
        <source>Verifying package %1(%2)</source>
        <translation>Vérification du paquet %1 (%2)</translation>
    </message>
    <message>
        <source>Package %1(%2) failed to pass validation</source>
        <translation>Le paquet %1 (%2) n’a pas passé la vérification</translation>
    </message>
    <message>
        <source>Installation of failed packages:</source>
        <translation>Paquets dont l’installation a échoué :</translation>
    </message>
    <message>
        <source>Please try installing the failed packages again or check the installation log for more details. If the issue persists, contact support for assistance.</source>
        <translation>Réessayez d’installer les paquets en échec ou consultez le journal d’installation pour plus de détails. Si le problème persiste, contactez l’assistance.</translation>
    </message>
    <message>
        <source>Cleaning up outdate backup nodes...</source>
        <translation>Nettoyage des points de sauvegarde périmés…</translation>
    </message>
    <message>
        <source>Build save location...</source>
        <translation>Préparation de l’emplacement d’enregistrement…</translation>
    </message>
    <message>
        <source>Failed to create a backup save directory.</source>
        <translation>Échec de la création du répertoire de sauvegarde.</translation>
    </message>
    <message>
        <source>Please check the provided backup path and ensure it is correct and writable. If the directory cannot be created, contact support for further assistance.</source>
        <translation>Vérifiez que le chemin de sauvegarde indiqué est correct et accessible en écriture. Si le répertoire ne peut pas être créé, contactez l’assistance pour obtenir de l’aide.</translation>
    </message>
    <message>
        <source>An error occurred in the dpkg program.</source>
        <translation>Une erreur s’est produite dans le programme dpkg.</translation>
    </message>
    <message>
        <source>dpkg frontend lock is locked by another process.</source>
        <translation>Le verrou du frontal dpkg est détenu par un autre processus.</translation>
    </message>
    <message>
        <source>Please try running the installation again. If the issue persists, you may need to check the installation log for more details or contact support for assistance.</source>
        <translation>Relancez l’installation. Si le problème persiste, consultez le journal d’installation pour plus de détails ou contactez l’assistance.</translation>
    </message>
    <message>
        <source>Preparing to install modules: %1</source>
        <translation>Préparation de l’installation des modules : %1</translation>
    </message>
    <message>
        <source>Module component data unit missing.</source>
        <translation>Unité de données du composant de module manquante.</translation>
    </message>
    <message>
        <source>Module component data catalog missing.</source>
        <translation>Répertoire de données du composant de module manquant.</translation>
    </message>
    <message>
        <source>Analyzing list of backup software packages...</source>
        <translation>Analyse de la liste des paquets à sauvegarder…</translation>
    </message>
    <message>
        <source>Package component data unit missing.</source>
        <translation>Unité de données du composant de paquet manquante.</translation>
    </message>
    <message>
        <source>Package component data file missing.</source>
        <translation>Fichier de données du composant de paquet manquant.</translation>
    </message>
    <message>
        <source>Initialize the deb-repack process...</source>
        <translation>Initialisation du processus deb-repack…</translation>
    </message>
    <message>
        <source>Processing linear packaging...</source>
        <translation>Empaquetage linéaire en cours…</translation>
    </message>
    <message>
        <source>[%1%] Backing up software package: %2</source>
        <translation>[%1 %] Sauvegarde du paquet : %2</translation>
    </message>
    <message>
        <source>An error occurred in the deb-repack program.</source>
        <translation>Une erreur s’est produite dans le programme deb-repack.</translation>
    </message>
    <message>
        <source>Recording new software packages...</source>
        <translation>Enregistrement des nouveaux paquets…</translation>
    </message>
    <message>
        <source>File cannot be opened: </source>
        <translation>Impossible d’ouvrir le fichier : </translation>
    </message>
    <message>
        <source>The installer could not write to the file at the target location, please check the file read/write permissions at this location and try to build again.</source>
        <translation>Le programme d’installation n’a pas pu écrire le fichier à l’emplacement cible ; vérifiez les droits de lecture et d’écriture à cet emplacement et relancez la construction.</translation>
    </message>
    <message>
        <source>Unable to refresh file contents. Please check if the disk is full or write-protected.</source>
        <translation>Impossible d’écrire le contenu du fichier sur le disque. Vérifiez que le disque n’est pas plein ni protégé en écriture.</translation>
    </message>
    <message>
        <source>Execute pre-installed controllers...</source>
        <translation>Exécution des scripts de contrôle de pré-installation…</translation>
    </message>
    <message>
        <source>Execute deb package installation process...</source>
        <translation>Exécution de l’installation des paquets deb…</translation>
    </message>
    <message>
        <source>Execute post-installed controllers...</source>
        <translation>Exécution des scripts de contrôle de post-installation…</translation>
    </message>
    <message>
        <source>No available installation packages found, skip.</source>
        <translation>Aucun paquet installable trouvé, étape ignorée.</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_InstallPatch</name>
    <message>
        <source>Remove: a package of the patch replaces it</source>
        <translation>Supprimer : un paquet du correctif le remplace</translation>
    </message>
    <message>
        <source>dpkg could not process the pending triggers.</source>
        <translation>dpkg n'a pas pu traiter les actions différées en attente.</translation>
    </message>
    <message>
        <source>Processing the triggers the configured packages activated...</source>
        <translation>Traitement des actions différées activées par les paquets configurés...</translation>
    </message>
    <message>
        <source>Initialize task...</source>
        <translation>Initialisation de la tâche…</translation>
    </message>
    <message>
        <source>The patch is locked: its patch key is missing or wrong.</source>
        <translation>Le correctif est verrouillé : sa clé est absente ou incorrecte.</translation>
    </message>
    <message>
        <source>Patch metadata is null.</source>
        <translation>Les métadonnées du correctif sont vides.</translation>
    </message>
    <message>
        <source>The patch install fails to be installed because: </source>
        <translation>L’installation du correctif a échoué pour la raison suivante : </translation>
    </message>
    <message>
        <source>Please provide the correct patch key and try the installation again.</source>
        <translation>Indiquez la bonne clé du correctif et relancez l’installation.</translation>
    </message>
    <message>
        <source>Rollback: </source>
        <translation>Retour arrière : </translation>
    </message>
    <message>
        <source>Unknown Error.</source>
        <translation>Erreur inconnue.</translation>
    </message>
    <message>
        <source>No suggest.</source>
        <translation>Aucune suggestion.</translation>
    </message>
    <message>
        <source>Internal error: program to which the process points is missing.</source>
        <translation>Erreur interne : le programme désigné par le processus est introuvable.</translation>
    </message>
    <message>
        <source>Internal component units are missing. If the problem persists after re-attempting installation, please report to the development team.</source>
        <translation>Des unités de composants internes sont manquantes. Si le problème persiste après une nouvelle tentative d’installation, signalez-le à l’équipe de développement.</translation>
    </message>
    <message>
        <source>An error occurred during installation and is being rolled back.</source>
        <translation>Une erreur s’est produite pendant l’installation ; retour arrière en cours.</translation>
    </message>
    <message>
        <source>Cleaning up residual files generated during the backup process...</source>
        <translation>Nettoyage des fichiers résiduels créés pendant la sauvegarde…</translation>
    </message>
    <message>
        <source>Installation of the patch has been completed.</source>
        <translation>L’installation du correctif est terminée.</translation>
    </message>
    <message>
        <source>The patch rollback fails to be installed because: </source>
        <translation>Le retour arrière du correctif a échoué pour la raison suivante : </translation>
    </message>
    <message>
        <source>The system has been rolled back to the state before installation. It is recommended that you restart as soon as possible to ensure the normal activation of system functions.</source>
        <translation>Le système a été ramené à son état d’avant l’installation. Il est recommandé de redémarrer dès que possible pour que les fonctions du système reprennent normalement.</translation>
    </message>
    <message>
        <source>No need to backup system data</source>
        <translation>Aucune sauvegarde des données système n’est nécessaire</translation>
    </message>
    <message>
        <source>No system data is backed up, skip the cleanup step.</source>
        <translation>Aucune donnée système n’a été sauvegardée ; l’étape de nettoyage est ignorée.</translation>
    </message>
    <message>
        <source>No system data is backed up, skip the restore step.</source>
        <translation>Aucune donnée système n’a été sauvegardée ; l’étape de restauration est ignorée.</translation>
    </message>
    <message>
        <source>Acquiring System Information</source>
        <translation>Récupération des informations système</translation>
    </message>
    <message>
        <source>Unable to Acquire System Information: </source>
        <translation>Impossible de récupérer les informations système : </translation>
    </message>
    <message>
        <source>Checking the local engine version.</source>
        <translation>Vérification de la version du moteur local.</translation>
    </message>
    <message>
        <source>Current Version: %1 | Local version: %2</source>
        <translation>Version actuelle : %1 | Version locale : %2</translation>
    </message>
    <message>
        <source>Loss or corruption of the local engine.</source>
        <translation>Moteur local absent ou endommagé.</translation>
    </message>
    <message>
        <source>Updating local patch engine in progress...</source>
        <translation>Mise à jour du moteur de correctifs local…</translation>
    </message>
    <message>
        <source>Unable to update local patch engine, files cannot be written: </source>
        <translation>Impossible de mettre à jour le moteur de correctifs local, fichiers impossibles à écrire : </translation>
    </message>
    <message>
        <source>Please check file permissions or disk space and try installation again.</source>
        <translation>Vérifiez les permissions des fichiers ou l’espace disque, puis relancez l’installation.</translation>
    </message>
    <message>
        <source>Unable to update local patch engine desktop-file, files cannot be written.</source>
        <translation>Impossible de mettre à jour le fichier desktop du moteur de correctifs local : les fichiers ne peuvent pas être écrits.</translation>
    </message>
    <message>
        <source>Please check file permissions and ensure the application has the necessary rights to modify the desktop file.</source>
        <translation>Vérifiez les permissions des fichiers et assurez-vous que l’application a les droits nécessaires pour modifier le fichier desktop.</translation>
    </message>
    <message>
        <source>Please check the file permissions and make sure the application has the required permissions to modify the xml file.</source>
        <translation>Vérifiez les permissions des fichiers et assurez-vous que l’application a les droits requis pour modifier le fichier xml.</translation>
    </message>
    <message>
        <source>[1/2] Updating local patch engine desktop-file in progress...</source>
        <translation>[1/2] Mise à jour du fichier desktop du moteur de correctifs local…</translation>
    </message>
    <message>
        <source>[2/2] Updating local patch engine desktop-file in progress...</source>
        <translation>[2/2] Mise à jour du fichier desktop du moteur de correctifs local…</translation>
    </message>
    <message>
        <source>Updating of the pp format compatibility layer association file is in progress...</source>
        <translation>Mise à jour du fichier d’association de la couche de compatibilité du format pp…</translation>
    </message>
    <message>
        <source>Unable to update the update pp format compatibility layer association file, the file cannot be written.</source>
        <translation>Impossible de mettre à jour le fichier d’association de la couche de compatibilité du format pp : le fichier ne peut pas être écrit.</translation>
    </message>
    <message>
        <source>Updating of the pprom format compatibility layer association file is in progress...</source>
        <translation>Mise à jour du fichier d’association de la couche de compatibilité du format pprom…</translation>
    </message>
    <message>
        <source>Unable to update the update pprom format compatibility layer association file, the file cannot be written.</source>
        <translation>Impossible de mettre à jour le fichier d’association de la couche de compatibilité du format pprom : le fichier ne peut pas être écrit.</translation>
    </message>
    <message>
        <source>Loading program element data...</source>
        <translation>Chargement des données des éléments du programme…</translation>
    </message>
    <message>
        <source>Loss of internal element data.</source>
        <translation>Perte des données des éléments internes.</translation>
    </message>
    <message>
        <source>Please try reinstalling this update or contact technical support for assistance.</source>
        <translation>Essayez de réinstaller cette mise à jour ou contactez l’assistance technique.</translation>
    </message>
    <message>
        <source>Updating local patch engine icon in progress...</source>
        <translation>Mise à jour de l’icône du moteur de correctifs local…</translation>
    </message>
    <message>
        <source>Unable to update local patch engine icon, files cannot be written: </source>
        <translation>Impossible de mettre à jour l’icône du moteur de correctifs local, fichiers impossibles à écrire : </translation>
    </message>
    <message>
        <source>Please check file permissions and ensure the application has the necessary rights to write to the directory.</source>
        <translation>Vérifiez les permissions des fichiers et assurez-vous que l’application a les droits nécessaires pour écrire dans le répertoire.</translation>
    </message>
    <message>
        <source>Refreshing mime database...</source>
        <translation>Actualisation de la base de données MIME…</translation>
    </message>
    <message>
        <source>Refreshing desktop database...</source>
        <translation>Actualisation de la base de données des fichiers desktop…</translation>
    </message>
    <message>
        <source>Refreshing icon caches...</source>
        <translation>Actualisation des caches d’icônes…</translation>
    </message>
    <message>
        <source>Checking for older patch components...</source>
        <translation>Recherche d’anciens composants de correctif…</translation>
    </message>
    <message>
        <source>Cleaning up old patch components...</source>
        <translation>Nettoyage des anciens composants de correctif…</translation>
    </message>
    <message>
        <source>An error occurred in the dpkg program.</source>
        <translation>Une erreur s’est produite dans le programme dpkg.</translation>
    </message>
    <message>
        <source>dpkg frontend lock is locked by another process.</source>
        <translation>Le verrou du frontal dpkg est détenu par un autre processus.</translation>
    </message>
    <message>
        <source>Please try running the installation again. If the issue persists, you may need to check the installation log for more details or contact support for assistance.</source>
        <translation>Relancez l’installation. Si le problème persiste, consultez le journal d’installation pour plus de détails ou contactez l’assistance.</translation>
    </message>
    <message>
        <source>Cleaning up old backup nodes...</source>
        <translation>Nettoyage des anciens points de sauvegarde…</translation>
    </message>
    <message>
        <source>Cleaning up outdate backup nodes...</source>
        <translation>Nettoyage des points de sauvegarde périmés…</translation>
    </message>
    <message>
        <source>Package</source>
        <translation>Paquet</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Pre-check of system package environment</source>
        <translation>Pré-vérification de l’environnement des paquets du système</translation>
    </message>
    <message>
        <source>No available installation packages found, skip.</source>
        <translation>Aucun paquet installable trouvé, étape ignorée.</translation>
    </message>
    <message>
        <source>Post-installation system software package environment failure</source>
        <translation>Défaillance de l’environnement des paquets du système après l’installation</translation>
    </message>
    <message>
        <source>Strategy</source>
        <translation>Stratégie</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installation</translation>
    </message>
    <message>
        <source>Skip: </source>
        <translation>Ignoré : </translation>
    </message>
    <message>
        <source>Package List</source>
        <translation>Liste des paquets</translation>
    </message>
    <message>
        <source>Preparing Installation Program...</source>
        <translation>Préparation du programme d’installation…</translation>
    </message>
    <message>
        <source>The cache path cannot be written: </source>
        <translation>Le chemin du cache ne peut pas être écrit : </translation>
    </message>
    <message>
        <source>Prepare to execute verification controller scripts...</source>
        <translation>Préparation de l’exécution des scripts de contrôle de vérification…</translation>
    </message>
    <message>
        <source>The verification controller script returns an error.</source>
        <translation>Le script de contrôle de vérification a renvoyé une erreur.</translation>
    </message>
    <message>
        <source>There was an issue with the verification controller script. Please try running the installer again or contact support if the problem persists.</source>
        <translation>Le script de contrôle de vérification a rencontré un problème. Relancez le programme d’installation ou contactez l’assistance si le problème persiste.</translation>
    </message>
    <message>
        <source>Verifying package %1(%2)</source>
        <translation>Vérification du paquet %1 (%2)</translation>
    </message>
    <message>
        <source>Package %1(%2) failed to pass validation</source>
        <translation>Le paquet %1 (%2) n’a pas passé la vérification</translation>
    </message>
    <message>
        <source>Installation of failed packages:</source>
        <translation>Paquets dont l’installation a échoué :</translation>
    </message>
    <message>
        <source>Please try installing the failed packages again or check the installation log for more details. If the issue persists, contact support for assistance.</source>
        <translation>Réessayez d’installer les paquets en échec ou consultez le journal d’installation pour plus de détails. Si le problème persiste, contactez l’assistance.</translation>
    </message>
    <message>
        <source>Analyzing list of backup software packages...</source>
        <translation>Analyse de la liste des paquets à sauvegarder…</translation>
    </message>
    <message>
        <source>Build save location...</source>
        <translation>Préparation de l’emplacement d’enregistrement…</translation>
    </message>
    <message>
        <source>Failed to create a backup save directory.</source>
        <translation>Échec de la création du répertoire de sauvegarde.</translation>
    </message>
    <message>
        <source>Please check the provided backup path and ensure it is correct and writable. If the directory cannot be created, contact support for further assistance.</source>
        <translation>Vérifiez que le chemin de sauvegarde indiqué est correct et accessible en écriture. Si le répertoire ne peut pas être créé, contactez l’assistance pour obtenir de l’aide.</translation>
    </message>
    <message>
        <source>Initialize the deb-repack process...</source>
        <translation>Initialisation du processus deb-repack…</translation>
    </message>
    <message>
        <source>Processing linear packaging...</source>
        <translation>Empaquetage linéaire en cours…</translation>
    </message>
    <message>
        <source>[%1%] Backing up software package: %2</source>
        <translation>[%1 %] Sauvegarde du paquet : %2</translation>
    </message>
    <message>
        <source>An error occurred in the deb-repack program.</source>
        <translation>Une erreur s’est produite dans le programme deb-repack.</translation>
    </message>
    <message>
        <source>Backing up extra packages...</source>
        <translation>Sauvegarde des paquets supplémentaires…</translation>
    </message>
    <message>
        <source>Not a package name, skipped: %1</source>
        <translation>Ce n’est pas un nom de paquet, ignoré : %1</translation>
    </message>
    <message>
        <source>Recording new software packages...</source>
        <translation>Enregistrement des nouveaux paquets…</translation>
    </message>
    <message>
        <source>File cannot be opened: </source>
        <translation>Impossible d’ouvrir le fichier : </translation>
    </message>
    <message>
        <source>The installer could not write to the file at the target location, please check the file read/write permissions at this location and try to build again.</source>
        <translation>Le programme d’installation n’a pas pu écrire le fichier à l’emplacement cible ; vérifiez les droits de lecture et d’écriture à cet emplacement et relancez la construction.</translation>
    </message>
    <message>
        <source>Unable to refresh file contents. Please check if the disk is full or write-protected.</source>
        <translation>Impossible d’écrire le contenu du fichier sur le disque. Vérifiez que le disque n’est pas plein ni protégé en écriture.</translation>
    </message>
    <message>
        <source>Packing zeimage backup files...</source>
        <translation>Empaquetage des fichiers de sauvegarde zeimage…</translation>
    </message>
    <message>
        <source>Unable to write the system version file: </source>
        <translation>Impossible d’écrire le fichier de version du système : </translation>
    </message>
    <message>
        <source>Preparing to execute the initialization controller script...</source>
        <translation>Préparation de l’exécution du script de contrôle d’initialisation…</translation>
    </message>
    <message>
        <source>Empty content, skipped.</source>
        <translation>Contenu vide, ignoré.</translation>
    </message>
    <message>
        <source>Initialization controller script returns an error.</source>
        <translation>Le script de contrôle d’initialisation a renvoyé une erreur.</translation>
    </message>
    <message>
        <source>There was a problem with the initialization controller script. Please try re-running the installer and if the problem persists, contact support.</source>
        <translation>Le script de contrôle d’initialisation a rencontré un problème. Relancez le programme d’installation et, si le problème persiste, contactez l’assistance.</translation>
    </message>
    <message>
        <source>Metadata missing, group not found: %1</source>
        <translation>Métadonnées manquantes, groupe introuvable : %1</translation>
    </message>
    <message>
        <source>Metadata missing, please close the installer completely and then reopen and try the installation again, if the problem persists, please contact support.</source>
        <translation>Métadonnées manquantes : fermez complètement le programme d’installation, rouvrez-le et relancez l’installation ; si le problème persiste, contactez l’assistance.</translation>
    </message>
    <message>
        <source>The post-installation script returns an error.</source>
        <translation>Le script de post-installation a renvoyé une erreur.</translation>
    </message>
    <message>
        <source>Please try restarting the installation process. If the problem persists, contact support for further assistance.</source>
        <translation>Relancez le processus d’installation. Si le problème persiste, contactez l’assistance pour obtenir de l’aide.</translation>
    </message>
    <message>
        <source>The pre-installation script returns an error.</source>
        <translation>Le script de pré-installation a renvoyé une erreur.</translation>
    </message>
    <message>
        <source>There was an issue with the pre-installation script. Please try running the installer again or contact support if the problem persists.</source>
        <translation>Le script de pré-installation a rencontré un problème. Relancez le programme d’installation ou contactez l’assistance si le problème persiste.</translation>
    </message>
    <message>
        <source>Unable to initialize patch cache directory: </source>
        <translation>Impossible d’initialiser le répertoire de cache du correctif : </translation>
    </message>
    <message>
        <source>Please check the directory permissions and try again.</source>
        <translation>Vérifiez les permissions du répertoire et réessayez.</translation>
    </message>
    <message>
        <source>Unable to create patch cache directory: </source>
        <translation>Impossible de créer le répertoire de cache du correctif : </translation>
    </message>
    <message>
        <source>Please check the disk space and directory permissions and try again.</source>
        <translation>Vérifiez l’espace disque et les permissions du répertoire, puis réessayez.</translation>
    </message>
    <message>
        <source>Decoding the configuration file...</source>
        <translation>Décodage du fichier de configuration…</translation>
    </message>
    <message>
        <source>Patch profile decoding failure</source>
        <translation>Échec du décodage du fichier de configuration du correctif</translation>
    </message>
    <message>
        <source>Please check the integrity of the patch file and try reinstalling it.</source>
        <translation>Vérifiez l’intégrité du fichier du correctif et relancez l’installation.</translation>
    </message>
    <message>
        <source>Unable to modify file permissions.</source>
        <translation>Impossible de modifier les permissions du fichier.</translation>
    </message>
    <message>
        <source>No package found in patch.</source>
        <translation>Aucun paquet trouvé dans le correctif.</translation>
    </message>
    <message>
        <source>Invalid source package name in the patch: </source>
        <translation>Nom de paquet source non valide dans le correctif : </translation>
    </message>
    <message>
        <source>Uncompressing: </source>
        <translation>Décompression : </translation>
    </message>
    <message>
        <source>Patch metadata file missing: </source>
        <translation>Fichier de métadonnées du correctif manquant : </translation>
    </message>
    <message>
        <source>Please ensure the patch metadata file is present and try again.</source>
        <translation>Vérifiez que le fichier de métadonnées du correctif est présent, puis réessayez.</translation>
    </message>
    <message>
        <source>Failed to decode patch metadata</source>
        <translation>Échec du décodage des métadonnées du correctif</translation>
    </message>
    <message>
        <source>Please check the integrity of the patch file and try the extraction again.</source>
        <translation>Vérifiez l’intégrité du fichier du correctif, puis relancez l’extraction.</translation>
    </message>
    <message>
        <source>Please check the patch extraction process and ensure all files were extracted correctly.</source>
        <translation>Vérifiez le processus d’extraction du correctif et assurez-vous que tous les fichiers ont été extraits correctement.</translation>
    </message>
    <message>
        <source>Nothing was changed: the installation stopped before it installed a package or ran a script of the patch.</source>
        <translation>Rien n&apos;a été modifié : l&apos;installation s&apos;est arrêtée avant d&apos;installer un paquet ou d&apos;exécuter un script du correctif.</translation>
    </message>
    <message>
        <source>The packages and files changed by this installation were not restored: there was no backup to go back to.</source>
        <translation>Les paquets et fichiers modifiés par cette installation n&apos;ont pas été restaurés : il n&apos;existait aucune sauvegarde à laquelle revenir.</translation>
    </message>
    <message>
        <source>The packages and files changed by this installation were not restored from its backup.</source>
        <translation>Les paquets et fichiers modifiés par cette installation n&apos;ont pas été restaurés à partir de sa sauvegarde.</translation>
    </message>
    <message>
        <source>The system has been rolled back to its backup, but what the patch&apos;s initialization script changed was not taken back: it ran before the backup was made.</source>
        <translation>Le système a été ramené à sa sauvegarde, mais ce que le script d&apos;initialisation du correctif a modifié n&apos;a pas été annulé : il s&apos;est exécuté avant la création de la sauvegarde.</translation>
    </message>
    <message>
        <source>The paths in the backup were restored, but the packages installed or changed by this installation were not: its backup holds no packages.</source>
        <translation>Les chemins de la sauvegarde ont été restaurés, mais pas les paquets installés ou modifiés par cette installation : sa sauvegarde ne contient aucun paquet.</translation>
    </message>
    <message>
        <source>The backup is kept, as the system could not be restored from it: %1</source>
        <translation>La sauvegarde est conservée, car le système n&apos;a pas pu être restauré à partir d&apos;elle : %1</translation>
    </message>
    <message>
        <source>The backup is kept, as the record of the unfinished installation still names it: %1</source>
        <translation>La sauvegarde est conservée, car l&apos;enregistrement de l&apos;installation inachevée la désigne encore : %1</translation>
    </message>
    <message>
        <source>Unable to read the system version file: </source>
        <translation>Impossible de lire le fichier de version du système : </translation>
    </message>
    <message>
        <source>Skipping a system version key that cannot be written: %1</source>
        <translation>Clé de version du système ignorée car elle ne peut pas être écrite : %1</translation>
    </message>
    <message>
        <source>There was an issue with the post-installation script. Please try running the installer again or contact support if the problem persists.</source>
        <translation>Le script de post-installation a rencontré un problème. Relancez le programme d’installation ou contactez l’assistance si le problème persiste.</translation>
    </message>
    <message>
        <source>File cannot be written: </source>
        <translation>Impossible d’écrire le fichier : </translation>
    </message>
    <message>
        <source>The patch data changed after it was verified: </source>
        <translation>Les données du correctif ont changé après leur vérification : </translation>
    </message>
    <message>
        <source>Please make sure that nothing changes the patch files during the installation and try again.</source>
        <translation>Assurez-vous que rien ne modifie les fichiers du correctif pendant l’installation, puis réessayez.</translation>
    </message>
    <message>
        <source>Unable to copy the patch data into its cache: </source>
        <translation>Impossible de copier les données du correctif dans son cache : </translation>
    </message>
    <message>
        <source>The package file does not match its record: </source>
        <translation>Le fichier de paquet ne correspond pas à son enregistrement : </translation>
    </message>
    <message>
        <source>%1 does not fit into the free space of the patch cache.</source>
        <translation>%1 ne tient pas dans l’espace libre du cache du correctif.</translation>
    </message>
    <message>
        <source>An earlier installation of this patch, started %1, was interrupted and the system has not been rolled back yet. Roll it back first, with &quot;Rollback this update&quot; in the window&apos;s overview or from the console: %2</source>
        <translation>Une installation précédente de ce correctif, commencée le %1, a été interrompue et le système n’a pas encore été ramené à son état antérieur. Annulez-la d’abord, avec « Annuler cette mise à jour » dans la vue d’ensemble de la fenêtre ou depuis la console : %2</translation>
    </message>
    <message>
        <source>Nothing was changed. Roll the system back to the state before that installation first (or use &quot;Rollback this update&quot; in the overview), then install the patch again.</source>
        <translation>Rien n’a été modifié. Ramenez d’abord le système à son état d’avant cette installation (ou utilisez « Annuler cette mise à jour » dans la vue d’ensemble), puis réinstallez le correctif.</translation>
    </message>
    <message>
        <source>Unable to record the unfinished installation in %1.</source>
        <translation>Impossible d’inscrire l’installation inachevée dans %1.</translation>
    </message>
    <message>
        <source>Nothing of the system was changed. Please check that the directory belongs to root and the disk is writable, then try the installation again.</source>
        <translation>Rien n’a été modifié sur le système. Vérifiez que le répertoire appartient à root et que le disque est accessible en écriture, puis relancez l’installation.</translation>
    </message>
    <message>
        <source>The package store could not be written to the disk: %1</source>
        <translation>Le dépôt de paquets n’a pas pu être écrit sur le disque : %1</translation>
    </message>
    <message>
        <source>Nothing of the system was changed. Please check that the backup disk is connected and writable, then try the installation again.</source>
        <translation>Rien n’a été modifié sur le système. Vérifiez que le disque de sauvegarde est connecté et accessible en écriture, puis relancez l’installation.</translation>
    </message>
    <message>
        <source>Unable to remove the record of the unfinished installation from %1.</source>
        <translation>Impossible de supprimer de %1 l’enregistrement de l’installation inachevée.</translation>
    </message>
    <message>
        <source>The system can still be rolled back from its backup: %1</source>
        <translation>Le système peut encore être ramené à son état antérieur à partir de sa sauvegarde : %1</translation>
    </message>
    <message>
        <source>Storing the debconf answers of the packages...</source>
        <translation>Enregistrement des réponses debconf des paquets…</translation>
    </message>
    <message>
        <source>The debconf answers of the patch could not be stored.</source>
        <translation>Les réponses debconf du correctif n’ont pas pu être enregistrées.</translation>
    </message>
    <message>
        <source>Package %1(%2) of %3 failed to unpack.</source>
        <translation>Le paquet %1 (%2) de %3 n’a pas pu être dépaqueté.</translation>
    </message>
    <message>
        <source>Package %1(%2) of %3 failed to configure.</source>
        <translation>Le paquet %1 (%2) de %3 n’a pas pu être configuré.</translation>
    </message>
    <message>
        <source>Unpacking failed</source>
        <translation>Échec du dépaquetage</translation>
    </message>
    <message>
        <source>Configuration failed</source>
        <translation>Échec de la configuration</translation>
    </message>
    <message>
        <source>Failed packages</source>
        <translation>Paquets en échec</translation>
    </message>
    <message>
        <source>An earlier installation of this patch, started %1, was interrupted and its backup cannot be restored; it is kept: %2</source>
        <translation>Une installation précédente de ce correctif, commencée le %1, a été interrompue et sa sauvegarde ne peut pas être restaurée ; elle est conservée : %2</translation>
    </message>
    <message>
        <source>dpkg&apos;s work on these packages was left unfinished, and they stay as they are: %1. Let dpkg finish it (dpkg --configure -a) or remove them.</source>
        <translation>Le travail de dpkg sur ces paquets est resté inachevé, et ils restent en l’état : %1. Laissez dpkg le terminer (dpkg --configure -a) ou supprimez-les.</translation>
    </message>
    <message>
        <source>dpkg&apos;s database could not be read: %1</source>
        <translation>La base de données de dpkg n’a pas pu être lue : %1</translation>
    </message>
    <message>
        <source>Prepare to execute the global post-installation scripts...</source>
        <translation>Préparation de l’exécution des scripts globaux de post-installation…</translation>
    </message>
    <message>
        <source>Prepare to execute the global pre-installation scripts...</source>
        <translation>Préparation de l’exécution des scripts globaux de pré-installation…</translation>
    </message>
    <message>
        <source>Prepare to execute the post-installation scripts of module %1...</source>
        <translation>Préparation de l’exécution des scripts de post-installation du module %1…</translation>
    </message>
    <message>
        <source>Prepare to execute the pre-installation scripts of module %1...</source>
        <translation>Préparation de l’exécution des scripts de pré-installation du module %1…</translation>
    </message>
    <message>
        <source>needs to be reinstalled</source>
        <translation>à réinstaller</translation>
    </message>
    <message>
        <source>What the patch&apos;s initialization script changed was not taken back: the installation stopped before it made its backup.</source>
        <translation>Les modifications du script d&apos;initialisation du correctif n&apos;ont pas été annulées : l&apos;installation s&apos;est arrêtée avant de faire sa sauvegarde.</translation>
    </message>
    <message>
        <source>The packages installed or changed by this installation were rolled back, but no file: its backup holds no files, so the changes made by the patch&apos;s scripts stay as they are. It is recommended that you restart as soon as possible to ensure the normal activation of system functions.</source>
        <translation>Les paquets installés ou modifiés par cette installation ont été restaurés, mais aucun fichier : sa sauvegarde ne contient aucun fichier, les modifications faites par les scripts du correctif restent donc en place. Il est recommandé de redémarrer dès que possible pour garantir le bon fonctionnement du système.</translation>
    </message>
    <message>
        <source>package &quot;%1&quot;</source>
        <translation>paquet « %1 »</translation>
    </message>
    <message>
        <source>debconf question &quot;%1&quot; of %2</source>
        <translation>question debconf « %1 » de %2</translation>
    </message>
    <message>
        <source>The patch names packages or debconf questions in a way Debian does not allow: %1.</source>
        <translation>Le correctif nomme des paquets ou des questions debconf d&apos;une manière que Debian n&apos;autorise pas : %1.</translation>
    </message>
    <message>
        <source>Nothing was changed. The patch is damaged or was built wrongly; ask its publisher for a corrected patch.</source>
        <translation>Rien n&apos;a été modifié. Le correctif est endommagé ou mal construit ; demandez un correctif corrigé à son éditeur.</translation>
    </message>
    <message>
        <source>dpkg&apos;s work on these packages was left unfinished: %1. %2</source>
        <translation>Le travail de dpkg sur ces paquets est resté inachevé : %1. %2</translation>
    </message>
    <message>
        <source>Nothing was changed. Bring dpkg&apos;s work to an end as said, then install the patch again.</source>
        <translation>Rien n&apos;a été modifié. Terminez le travail de dpkg comme indiqué, puis installez à nouveau le correctif.</translation>
    </message>
    <message>
        <source>An installation of %1, started %2, was interrupted and left them so; roll it back first, with &quot;Rollback this update&quot; in the window&apos;s overview or from the console: %3</source>
        <translation>Une installation de %1, commencée le %2, a été interrompue et les a laissés ainsi ; annulez-la d’abord, avec « Annuler cette mise à jour » dans la vue d’ensemble de la fenêtre ou depuis la console : %3</translation>
    </message>
    <message>
        <source>Let dpkg finish its work first: dpkg --configure -a</source>
        <translation>Laissez d&apos;abord dpkg terminer son travail : dpkg --configure -a</translation>
    </message>
    <message>
        <source>The debconf database could not be read.</source>
        <translation>La base de données debconf n&apos;a pas pu être lue.</translation>
    </message>
    <message>
        <source>Keeping the answer debconf already holds for %1.</source>
        <translation>Conservation de la réponse que debconf détient déjà pour %1.</translation>
    </message>
    <message>
        <source>To roll this installation back: %1</source>
        <translation>Pour annuler cette installation : %1</translation>
    </message>
    <message>
        <source>Rollback</source>
        <translation>Retour arrière</translation>
    </message>
    <message>
        <source>A package of the system is not in order: %1</source>
        <translation>Un paquet du système n’est pas en ordre : %1</translation>
    </message>
    <message>
        <source>A package of the patch cannot be installed: %1</source>
        <translation>Un paquet du correctif ne peut pas être installé : %1</translation>
    </message>
    <message>
        <source>The package %1 (%2) could not be installed: its installation script failed.</source>
        <translation>Le paquet %1 (%2) n’a pas pu être installé : son script d’installation a échoué.</translation>
    </message>
    <message>
        <source>dpkg could not unpack the package %1 (%2).</source>
        <translation>dpkg n’a pas pu dépaqueter le paquet %1 (%2).</translation>
    </message>
    <message>
        <source>dpkg could not configure the package %1 (%2).</source>
        <translation>dpkg n’a pas pu configurer le paquet %1 (%2).</translation>
    </message>
    <message>
        <source>Free some space in %1, then run the installation again.</source>
        <translation>Libérez de l’espace dans %1, puis relancez l’installation.</translation>
    </message>
    <message>
        <source>dpkg&apos;s states before the installation could not be read: %1</source>
        <translation>Les états des paquets selon dpkg avant l’installation n’ont pas pu être lus : %1</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_LoadPackageChangeLog</name>
    <message>
        <source>Acquiring package base information.</source>
        <translation>Récupération des informations de base du paquet.</translation>
    </message>
    <message>
        <source>&apos;dpkg -f&apos; command returned an error.</source>
        <translation>La commande « dpkg -f » a renvoyé une erreur.</translation>
    </message>
    <message>
        <source>Unpacking package metadata.</source>
        <translation>Décompression des métadonnées du paquet.</translation>
    </message>
    <message>
        <source>&apos;dpkg -x&apos; command returned an error.</source>
        <translation>La commande « dpkg -x » a renvoyé une erreur.</translation>
    </message>
    <message>
        <source>Changelog file not found in package.</source>
        <translation>Fichier de journal des modifications introuvable dans le paquet.</translation>
    </message>
    <message>
        <source>Parsing ChangeLog contents.</source>
        <translation>Analyse du contenu du journal des modifications.</translation>
    </message>
    <message>
        <source>&apos;zcat&apos; command returned an error.</source>
        <translation>La commande « zcat » a renvoyé une erreur.</translation>
    </message>
    <message>
        <source>Changelog file content is empty.</source>
        <translation>Le fichier de journal des modifications est vide.</translation>
    </message>
    <message>
        <source>Task completion.</source>
        <translation>Tâche terminée.</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_LoadPackageTemplates</name>
    <message>
        <source>Reading </source>
        <translation>Lecture de </translation>
    </message>
    <message>
        <source>File cannot be opened.</source>
        <translation>Impossible d’ouvrir le fichier.</translation>
    </message>
    <message>
        <source>Unpacking package control data.</source>
        <translation>Décompression des données de contrôle du paquet.</translation>
    </message>
    <message>
        <source>&apos;dpkg -e&apos; command returned an error.</source>
        <translation>La commande « dpkg -e » a renvoyé une erreur.</translation>
    </message>
    <message>
        <source>Query templates data.</source>
        <translation>Recherche des données de modèles.</translation>
    </message>
    <message>
        <source>Serializing configuration content.</source>
        <translation>Sérialisation du contenu de la configuration.</translation>
    </message>
    <message>
        <source>Task completion.</source>
        <translation>Tâche terminée.</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_LoadPatch</name>
    <message>
        <source>Unknown file types.</source>
        <translation>Types de fichiers inconnus.</translation>
    </message>
    <message>
        <source>Zemo MimeInfo Data Load Complete.</source>
        <translation>Chargement des données Zemo MimeInfo terminé.</translation>
    </message>
    <message>
        <source>Failed to open target file.</source>
        <translation>Impossible d’ouvrir le fichier cible.</translation>
    </message>
    <message>
        <source>Preparing to load Zemo MimeInfo data.</source>
        <translation>Préparation du chargement des données Zemo MimeInfo.</translation>
    </message>
    <message>
        <source>Initialize the buffer.</source>
        <translation>Initialisation du tampon.</translation>
    </message>
    <message>
        <source>Preparing to open Zemo MimeInfo binaries.</source>
        <translation>Préparation de l’ouverture des binaires Zemo MimeInfo.</translation>
    </message>
    <message>
        <source>File not found.</source>
        <translation>Fichier introuvable.</translation>
    </message>
    <message>
        <source>File cannot be opened.</source>
        <translation>Impossible d’ouvrir le fichier.</translation>
    </message>
    <message>
        <source>Parsing the binary into the buffer.</source>
        <translation>Analyse du binaire dans le tampon.</translation>
    </message>
    <message>
        <source>Deserializing external datasets.</source>
        <translation>Désérialisation des jeux de données externes.</translation>
    </message>
    <message>
        <source>External data that has been corrupted.</source>
        <translation>Les données externes sont endommagées.</translation>
    </message>
    <message>
        <source>Deserialization of external dataset failed.</source>
        <translation>Échec de la désérialisation du jeu de données externe.</translation>
    </message>
    <message>
        <source>The basic information is decoded.</source>
        <translation>Les informations de base sont décodées.</translation>
    </message>
    <message>
        <source>Perform AES decryption process.</source>
        <translation>Déchiffrement AES en cours.</translation>
    </message>
    <message>
        <source>Incorrect password or corrupted external data.</source>
        <translation>Mot de passe incorrect ou données externes endommagées.</translation>
    </message>
    <message>
        <source>Deserialization of dataset failed.</source>
        <translation>Échec de la désérialisation du jeu de données.</translation>
    </message>
    <message>
        <source>The patch data holds an invalid file name: &quot;%1&quot;.</source>
        <translation>Les données du correctif contiennent un nom de fichier non valide : « %1 ».</translation>
    </message>
    <message>
        <source>Data integrity is being verified.</source>
        <translation>Vérification de l’intégrité des données.</translation>
    </message>
    <message>
        <source>Reading </source>
        <translation>Lecture de </translation>
    </message>
    <message>
        <source>Finalizing hash: </source>
        <translation>Empreinte finale : </translation>
    </message>
    <message>
        <source>The hashes do not match and the files may be corrupted or altered.</source>
        <translation>Les empreintes ne correspondent pas ; les fichiers sont peut-être endommagés ou modifiés.</translation>
    </message>
    <message>
        <source>The patch information is larger than any patch holds and was not read.</source>
        <translation>Les informations du correctif dépassent la taille de tout correctif réel et n’ont pas été lues.</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_MakeAnchor</name>
    <message>
        <source>Initialize task...</source>
        <translation>Initialisation de la tâche…</translation>
    </message>
    <message>
        <source>Determine whether the power-down protection environment.</source>
        <translation>Détection d’un environnement de protection contre les coupures de courant.</translation>
    </message>
    <message>
        <source>&apos;df -h&apos; command returned an error: </source>
        <translation>La commande « df -h » a renvoyé une erreur : </translation>
    </message>
    <message>
        <source>Checking the status of the backup partition.</source>
        <translation>Vérification de l’état de la partition de sauvegarde.</translation>
    </message>
    <message>
        <source>Determine processor architecture.</source>
        <translation>Détermination de l’architecture du processeur.</translation>
    </message>
    <message>
        <source>&apos;uname -p&apos; command returned an error: </source>
        <translation>La commande « uname -p » a renvoyé une erreur : </translation>
    </message>
    <message>
        <source>&apos;uname -m&apos; command returned an error: </source>
        <translation>La commande « uname -m » a renvoyé une erreur : </translation>
    </message>
    <message>
        <source>Check dpkg platform support.</source>
        <translation>Vérification de la prise en charge de la plateforme dpkg.</translation>
    </message>
    <message>
        <source>Check rpm platform support.</source>
        <translation>Vérification de la prise en charge de la plateforme rpm.</translation>
    </message>
    <message>
        <source>Check for Prandel Software Package Support.</source>
        <translation>Vérification de la prise en charge des paquets Prandel.</translation>
    </message>
    <message>
        <source>Check whether the file exists.</source>
        <translation>Vérification de l’existence du fichier.</translation>
    </message>
    <message>
        <source>File not fount.</source>
        <translation>Fichier introuvable.</translation>
    </message>
    <message>
        <source>Loading OS Name: </source>
        <translation>Chargement du nom du système : </translation>
    </message>
    <message>
        <source>Reading OS Name...</source>
        <translation>Lecture du nom du système…</translation>
    </message>
    <message>
        <source>Loading Dravi DistID: </source>
        <translation>Chargement du DistID Dravi : </translation>
    </message>
    <message>
        <source>Reading Dravi DistID...</source>
        <translation>Lecture du DistID Dravi…</translation>
    </message>
    <message>
        <source>Loading Dravi BuildID: </source>
        <translation>Chargement du BuildID Dravi : </translation>
    </message>
    <message>
        <source>Reading Dravi BuildID...</source>
        <translation>Lecture du BuildID Dravi…</translation>
    </message>
    <message>
        <source>File open failed.</source>
        <translation>Échec de l’ouverture du fichier.</translation>
    </message>
    <message>
        <source>Dravi BuildID match failed.</source>
        <translation>Le BuildID Dravi ne correspond pas.</translation>
    </message>
    <message>
        <source>Loading OS Kernel Information: </source>
        <translation>Chargement des informations du noyau : </translation>
    </message>
    <message>
        <source>Reading OS Kernel Information...</source>
        <translation>Lecture des informations du noyau…</translation>
    </message>
    <message>
        <source>Loading Cmdline: </source>
        <translation>Chargement de la ligne de commande du noyau : </translation>
    </message>
    <message>
        <source>Reading Cmdline...</source>
        <translation>Lecture de la ligne de commande du noyau…</translation>
    </message>
    <message>
        <source>File cannot be opened.</source>
        <translation>Impossible d’ouvrir le fichier.</translation>
    </message>
    <message>
        <source>Skip checking the dpkg database.</source>
        <translation>Vérification de la base de données dpkg ignorée.</translation>
    </message>
    <message>
        <source>Loading Dpkg Database: </source>
        <translation>Chargement de la base de données dpkg : </translation>
    </message>
    <message>
        <source>Reading Dpkg Database...</source>
        <translation>Lecture de la base de données dpkg…</translation>
    </message>
    <message>
        <source>Loading PatchInfo: </source>
        <translation>Chargement de l’historique des correctifs : </translation>
    </message>
    <message>
        <source>Reading PatchInfo...</source>
        <translation>Lecture de l’historique des correctifs…</translation>
    </message>
    <message>
        <source>Anchor data collection complete.</source>
        <translation>Collecte des données d’ancrage terminée.</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_OsBackup</name>
    <message>
        <source>Reinstalling packages with missing files: %1</source>
        <translation>Réinstallation des paquets dont des fichiers manquent : %1</translation>
    </message>
    <message>
        <source>Unable to write to the temporary cache in %1.</source>
        <translation>Impossible d’écrire dans le cache temporaire de %1.</translation>
    </message>
    <message>
        <source>Initialize task...</source>
        <translation>Initialisation de la tâche…</translation>
    </message>
    <message>
        <source>Initializing system default backup partition...</source>
        <translation>Initialisation de la partition de sauvegarde par défaut du système…</translation>
    </message>
    <message>
        <source>Unable to initialize system default backup partition: </source>
        <translation>Impossible d’initialiser la partition de sauvegarde par défaut du système : </translation>
    </message>
    <message>
        <source>Internal error: program to which the process points is missing.</source>
        <translation>Erreur interne : le programme désigné par le processus est introuvable.</translation>
    </message>
    <message>
        <source>An internal error has occurred. Please restart the application and try the operation again. If the problem persists, contact support for assistance.</source>
        <translation>Une erreur interne s’est produite. Redémarrez l’application et réessayez l’opération. Si le problème persiste, contactez l’assistance.</translation>
    </message>
    <message>
        <source>The backup path must not contain &quot;..&quot;.</source>
        <translation>Le chemin de sauvegarde ne doit pas contenir « .. ».</translation>
    </message>
    <message>
        <source>Please specify the backup location as a plain absolute path and try again.</source>
        <translation>Indiquez l’emplacement de sauvegarde sous forme de chemin absolu simple, puis réessayez.</translation>
    </message>
    <message>
        <source>Temporarily disable Dravi Security&apos;s file protection.</source>
        <translation>Désactivation temporaire de la protection des fichiers de Dravi Security.</translation>
    </message>
    <message>
        <source>Restore Dravi Security File Protection Configuration.</source>
        <translation>Rétablissement de la configuration de protection des fichiers de Dravi Security.</translation>
    </message>
    <message>
        <source>Releasing the rsync backup tool...</source>
        <translation>Mise en place de l’outil de sauvegarde rsync…</translation>
    </message>
    <message>
        <source>Please check if you have the necessary permissions to write to the target location. If the problem persists, please contact support for assistance.</source>
        <translation>Vérifiez que vous avez les droits nécessaires pour écrire à l’emplacement cible. Si le problème persiste, contactez l’assistance.</translation>
    </message>
    <message>
        <source>mksquashfs builder fails to copy to target location.</source>
        <translation>L’outil mksquashfs n’a pas pu être copié à l’emplacement cible.</translation>
    </message>
    <message>
        <source>rsync backup tool fails to copy to target location.</source>
        <translation>L’outil de sauvegarde rsync n’a pas pu être copié à l’emplacement cible.</translation>
    </message>
    <message>
        <source>Unable to grant executable permissions to the mksquashfs builder.</source>
        <translation>Impossible de rendre l’outil mksquashfs exécutable.</translation>
    </message>
    <message>
        <source>Unable to grant executable permissions to the rsync backup tool.</source>
        <translation>Impossible de rendre l’outil de sauvegarde rsync exécutable.</translation>
    </message>
    <message>
        <source>Please check the file permissions to ensure that the process has the necessary permissions to modify the file. If the problem persists, please contact support for further assistance.</source>
        <translation>Vérifiez les permissions du fichier pour vous assurer que le processus peut le modifier. Si le problème persiste, contactez l’assistance pour obtenir de l’aide.</translation>
    </message>
    <message>
        <source>No default backup partition in the system or other errors.</source>
        <translation>Aucune partition de sauvegarde par défaut dans le système, ou autre erreur.</translation>
    </message>
    <message>
        <source>The system is unable to locate a default backup partition. Please contact support for assistance with this issue.</source>
        <translation>Le système ne trouve pas de partition de sauvegarde par défaut. Contactez l’assistance pour régler ce problème.</translation>
    </message>
    <message>
        <source>Backup partition is not properly configured.</source>
        <translation>La partition de sauvegarde n’est pas configurée correctement.</translation>
    </message>
    <message>
        <source>The backup partition configuration appears to be incorrect. Please contact support for further assistance.</source>
        <translation>La configuration de la partition de sauvegarde semble incorrecte. Contactez l’assistance pour obtenir de l’aide.</translation>
    </message>
    <message>
        <source>Unable to create system default backup partition directory.</source>
        <translation>Impossible de créer le répertoire de la partition de sauvegarde par défaut du système.</translation>
    </message>
    <message>
        <source>The system is unable to create the backup partition directory. Please contact support for help with this issue.</source>
        <translation>Le système ne peut pas créer le répertoire de la partition de sauvegarde. Contactez l’assistance pour régler ce problème.</translation>
    </message>
    <message>
        <source>&apos;mount&apos; returns an error: </source>
        <translation>« mount » a renvoyé une erreur : </translation>
    </message>
    <message>
        <source>The mount operation failed. Please contact support for assistance as there may be an issue with the backup partition or system configuration.</source>
        <translation>Le montage a échoué. La partition de sauvegarde ou la configuration du système pose peut-être problème : contactez l’assistance.</translation>
    </message>
    <message>
        <source>Please restart the system and try to install again. If the problem persists, please contact support for assistance.</source>
        <translation>Redémarrez le système et relancez l’installation. Si le problème persiste, contactez l’assistance.</translation>
    </message>
    <message>
        <source>The temporary mount directory cannot be created.</source>
        <translation>Le répertoire de montage temporaire ne peut pas être créé.</translation>
    </message>
    <message>
        <source>The mount operation failed. Please contact support for assistance.</source>
        <translation>Le montage a échoué. Contactez l’assistance.</translation>
    </message>
    <message>
        <source>&apos;umount&apos; returns an error: </source>
        <translation>« umount » a renvoyé une erreur : </translation>
    </message>
    <message>
        <source>The umount operation failed. Please contact support for assistance.</source>
        <translation>Le démontage a échoué. Contactez l’assistance.</translation>
    </message>
    <message>
        <source>The old temporary mount directory cannot be deleted.</source>
        <translation>L’ancien répertoire de montage temporaire ne peut pas être supprimé.</translation>
    </message>
    <message>
        <source>&apos;sync&apos; returns an error: </source>
        <translation>« sync » a renvoyé une erreur : </translation>
    </message>
    <message>
        <source>The sync command failed to complete successfully. Please try running the &apos;sync&apos; command manually or contact support for further assistance.</source>
        <translation>La commande sync ne s’est pas terminée correctement. Exécutez la commande « sync » à la main ou contactez l’assistance pour obtenir de l’aide.</translation>
    </message>
    <message>
        <source>[%1%] Backing up... (%2 / %3)</source>
        <translation>[%1 %] Sauvegarde… (%2 / %3)</translation>
    </message>
    <message>
        <source>Initializing the capacity probing process...</source>
        <translation>Initialisation de l’estimation de la capacité…</translation>
    </message>
    <message>
        <source>Backup path is empty</source>
        <translation>Le chemin de sauvegarde est vide</translation>
    </message>
    <message>
        <source>Please specify a backup path and try again.</source>
        <translation>Indiquez un chemin de sauvegarde, puis réessayez.</translation>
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
        <source>The selected catalog is read-only</source>
        <translation>Le répertoire choisi est en lecture seule</translation>
    </message>
    <message>
        <source>Make sure that the selected directory is writable, and then retry this procedure.</source>
        <translation>Assurez-vous que le répertoire choisi est accessible en écriture, puis recommencez.</translation>
    </message>
    <message>
        <source>The file system type of the device on which the directory resides is not supported</source>
        <translation>Le type de système de fichiers du périphérique qui contient le répertoire n’est pas pris en charge</translation>
    </message>
    <message>
        <source>The device where the catalog is located uses %1 and cannot perform or complete the backup process. Please replace the storage device with a %2 format.</source>
        <translation>Le périphérique qui contient le répertoire utilise %1 et ne permet pas d’effectuer la sauvegarde. Utilisez un périphérique de stockage au format %2.</translation>
    </message>
    <message>
        <source>Please ensure there is enough disk space and try the operation again.</source>
        <translation>Assurez-vous qu’il y a assez d’espace disque, puis réessayez.</translation>
    </message>
    <message>
        <source>Calculating the amount of space needed.</source>
        <translation>Calcul de l’espace nécessaire.</translation>
    </message>
    <message>
        <source>The rsync process encountered an error. Please check the error message and ensure that rsync is properly installed and configured on your system. If the problem persists, contact support for further assistance.</source>
        <translation>Le processus rsync a rencontré une erreur. Lisez le message d’erreur et vérifiez que rsync est correctement installé et configuré sur votre système. Si le problème persiste, contactez l’assistance pour obtenir de l’aide.</translation>
    </message>
    <message>
        <source>rsync returned unexpected results.</source>
        <translation>rsync a renvoyé un résultat inattendu.</translation>
    </message>
    <message>
        <source>Please check the rsync command and its arguments to ensure they are correct. If the issue persists, consider reinstalling rsync or contacting support for help.</source>
        <translation>Vérifiez que la commande rsync et ses arguments sont corrects. Si le problème persiste, réinstallez rsync ou contactez l’assistance.</translation>
    </message>
    <message>
        <source>The space needed for backup is: </source>
        <translation>Espace nécessaire à la sauvegarde : </translation>
    </message>
    <message>
        <source>Calculating the remaining space on the target partition path.</source>
        <translation>Calcul de l’espace restant sur la partition cible.</translation>
    </message>
    <message>
        <source>Please try the operation again. If the issue persists, it may be due to a system configuration issue. Contact support for further assistance.</source>
        <translation>Réessayez l’opération. Si le problème persiste, il vient peut-être de la configuration du système : contactez l’assistance pour obtenir de l’aide.</translation>
    </message>
    <message>
        <source>The space left in the partition is: </source>
        <translation>Espace restant sur la partition : </translation>
    </message>
    <message>
        <source>There is not enough backup space in the current location, please select another backup location</source>
        <translation>L’espace de sauvegarde est insuffisant à cet emplacement ; choisissez un autre emplacement de sauvegarde</translation>
    </message>
    <message>
        <source>The backup path&apos;s partition has sufficient capacity to complete the backup.</source>
        <translation>La partition du chemin de sauvegarde a une capacité suffisante pour la sauvegarde.</translation>
    </message>
    <message>
        <source>Failed to create a backup save directory.</source>
        <translation>Échec de la création du répertoire de sauvegarde.</translation>
    </message>
    <message>
        <source>Please check the provided backup path and ensure it is correct and writable. If the directory cannot be created, contact support for further assistance.</source>
        <translation>Vérifiez que le chemin de sauvegarde indiqué est correct et accessible en écriture. Si le répertoire ne peut pas être créé, contactez l’assistance pour obtenir de l’aide.</translation>
    </message>
    <message>
        <source>Begin the backup process for critical system data.</source>
        <translation>Début de la sauvegarde des données système essentielles.</translation>
    </message>
    <message>
        <source>Please ensure there is enough disk space and proper permissions to create temporary files. If the issue persists, contact support for further assistance.</source>
        <translation>Assurez-vous qu’il y a assez d’espace disque et les droits nécessaires pour créer des fichiers temporaires. Si le problème persiste, contactez l’assistance pour obtenir de l’aide.</translation>
    </message>
    <message>
        <source>Data backup in progress...</source>
        <translation>Sauvegarde des données en cours…</translation>
    </message>
    <message>
        <source>The rsync process did not complete successfully. Please try running the backup process again. If the problem continues, contact support for assistance.</source>
        <translation>Le processus rsync ne s’est pas terminé correctement. Relancez la sauvegarde. Si le problème continue, contactez l’assistance.</translation>
    </message>
    <message>
        <source>Backup is complete.</source>
        <translation>La sauvegarde est terminée.</translation>
    </message>
    <message>
        <source>Generating mksquashfs builder...</source>
        <translation>Mise en place de l’outil mksquashfs…</translation>
    </message>
    <message>
        <source>The backup image name must end with &quot;%1&quot;.</source>
        <translation>Le nom de l’image de sauvegarde doit se terminer par « %1 ».</translation>
    </message>
    <message>
        <source>Please choose a file name ending with &quot;%1&quot; for the backup image and try again.</source>
        <translation>Choisissez pour l’image de sauvegarde un nom de fichier se terminant par « %1 », puis réessayez.</translation>
    </message>
    <message>
        <source>The existing backup image cannot be replaced: %1</source>
        <translation>L’image de sauvegarde existante ne peut pas être remplacée : %1</translation>
    </message>
    <message>
        <source>Please remove the file or choose another backup location, and then retry this procedure.</source>
        <translation>Supprimez le fichier ou choisissez un autre emplacement de sauvegarde, puis recommencez.</translation>
    </message>
    <message>
        <source>Unable to remove the incomplete backup image: %1</source>
        <translation>Impossible de supprimer l’image de sauvegarde incomplète : %1</translation>
    </message>
    <message>
        <source>The mksquashfs process did not complete successfully. Please try running the backup process again. If the problem continues, contact support for assistance.</source>
        <translation>Le processus mksquashfs ne s’est pas terminé correctement. Relancez la sauvegarde. Si le problème continue, contactez l’assistance.</translation>
    </message>
    <message>
        <source>Checking the backup: %1</source>
        <translation>Vérification de la sauvegarde : %1</translation>
    </message>
    <message>
        <source>Missing Backup Data.</source>
        <translation>Données de sauvegarde manquantes.</translation>
    </message>
    <message>
        <source>The backup data is missing. This could be due to accidental deletion or disk removal. Please check if the backup disk is properly connected or if the backup data was accidentally deleted. If you are unsure, contact support for assistance.</source>
        <translation>Les données de sauvegarde sont manquantes, peut-être à cause d’une suppression accidentelle ou du retrait d’un disque. Vérifiez que le disque de sauvegarde est bien connecté et que les données n’ont pas été supprimées par erreur. En cas de doute, contactez l’assistance.</translation>
    </message>
    <message>
        <source>The backup directory is missing. This could be due to accidental deletion or disk removal. Please check if the backup disk is properly connected or if the backup directory was accidentally deleted. If you are unsure, contact support for assistance.</source>
        <translation>Le répertoire de sauvegarde est manquant, peut-être à cause d’une suppression accidentelle ou du retrait d’un disque. Vérifiez que le disque de sauvegarde est bien connecté et que le répertoire n’a pas été supprimé par erreur. En cas de doute, contactez l’assistance.</translation>
    </message>
    <message>
        <source>Begin the restore process for critical system data.</source>
        <translation>Début de la restauration des données système essentielles.</translation>
    </message>
    <message>
        <source>Unable to write to the temporary cache. This could be due to insufficient disk space or permission issues. Please ensure that your disk has enough free space and that you have the necessary permissions. If the problem continues, contact support for further assistance.</source>
        <translation>Impossible d’écrire dans le cache temporaire, peut-être par manque d’espace disque ou de droits. Vérifiez que le disque a assez d’espace libre et que vous avez les droits nécessaires. Si le problème continue, contactez l’assistance pour obtenir de l’aide.</translation>
    </message>
    <message>
        <source>Data restoration in progress...</source>
        <translation>Restauration des données en cours…</translation>
    </message>
    <message>
        <source>The rsync process encountered an error. Please try running the backup or restore process again. If the issue continues, contact support for further assistance.</source>
        <translation>Le processus rsync a rencontré une erreur. Relancez la sauvegarde ou la restauration. Si le problème continue, contactez l’assistance pour obtenir de l’aide.</translation>
    </message>
    <message>
        <source>Restore is complete, please restart the operating system as soon as possible for the changes to take effect.</source>
        <translation>La restauration est terminée ; redémarrez le système d’exploitation dès que possible pour que les modifications prennent effet.</translation>
    </message>
    <message>
        <source>Begin restoring the package environment.</source>
        <translation>Début de la restauration de l’environnement des paquets.</translation>
    </message>
    <message>
        <source>Initialize the dpkg process...</source>
        <translation>Initialisation du processus dpkg…</translation>
    </message>
    <message>
        <source>An error occurred in the dpkg program.</source>
        <translation>Une erreur s’est produite dans le programme dpkg.</translation>
    </message>
    <message>
        <source>dpkg frontend lock is locked by another process.</source>
        <translation>Le verrou du frontal dpkg est détenu par un autre processus.</translation>
    </message>
    <message>
        <source>Uninstalling newly added software packages...</source>
        <translation>Désinstallation des paquets nouvellement ajoutés…</translation>
    </message>
    <message>
        <source>File cannot be opened: </source>
        <translation>Impossible d’ouvrir le fichier : </translation>
    </message>
    <message>
        <source>Installation program cannot read the target location file. Please check the read/write permissions for this location file and try rebuilding.</source>
        <translation>Le programme d’installation ne peut pas lire le fichier à l’emplacement cible. Vérifiez les droits de lecture et d’écriture de ce fichier et relancez la construction.</translation>
    </message>
    <message>
        <source>Skipping a line of the package list that is not a package name: %1</source>
        <translation>Ligne de la liste des paquets ignorée car ce n’est pas un nom de paquet : %1</translation>
    </message>
    <message>
        <source>No newly installed software packages found.</source>
        <translation>Aucun paquet nouvellement installé trouvé.</translation>
    </message>
    <message>
        <source>Execute uninstallation...</source>
        <translation>Désinstallation en cours…</translation>
    </message>
    <message>
        <source>[%1%] Uninstalling software package: %2</source>
        <translation>[%1 %] Désinstallation du paquet : %2</translation>
    </message>
    <message>
        <source>Please try running the installation again. If the issue persists, you may need to check the installation log for more details or contact support for assistance.</source>
        <translation>Relancez l’installation. Si le problème persiste, consultez le journal d’installation pour plus de détails ou contactez l’assistance.</translation>
    </message>
    <message>
        <source>Reinstalling changed packages...</source>
        <translation>Réinstallation des paquets modifiés…</translation>
    </message>
    <message>
        <source>No deb record.</source>
        <translation>Aucun enregistrement deb.</translation>
    </message>
    <message>
        <source>Refusing to delete %1: it is neither a backup image nor a backup snapshot.</source>
        <translation>Suppression de %1 refusée : ce n’est ni une image ni un instantané de sauvegarde.</translation>
    </message>
    <message>
        <source>Nothing was deleted. Please check the backup path and try again. If the problem persists, contact support for assistance.</source>
        <translation>Rien n’a été supprimé. Vérifiez le chemin de sauvegarde et réessayez. Si le problème persiste, contactez l’assistance.</translation>
    </message>
    <message>
        <source>Cleaning up useless backup data...</source>
        <translation>Nettoyage des données de sauvegarde inutiles…</translation>
    </message>
    <message>
        <source>Remove </source>
        <translation>Suppression de </translation>
    </message>
    <message>
        <source>The backup could not be deleted completely: %1</source>
        <translation>La sauvegarde n’a pas pu être entièrement supprimée : %1</translation>
    </message>
    <message>
        <source>Please check that the backup medium is writable and delete the backup manually. If the problem persists, contact support for assistance.</source>
        <translation>Vérifiez que le support de sauvegarde est accessible en écriture et supprimez la sauvegarde à la main. Si le problème persiste, contactez l’assistance.</translation>
    </message>
    <message>
        <source>Skipping an extra backup path that is not a plain absolute path: %1</source>
        <translation>Chemin de sauvegarde supplémentaire ignoré car ce n&apos;est pas un simple chemin absolu : %1</translation>
    </message>
    <message>
        <source>Unable to write the backup&apos;s record of its contents: %1</source>
        <translation>Impossible d&apos;écrire l&apos;inventaire du contenu de la sauvegarde : %1</translation>
    </message>
    <message>
        <source>The backup&apos;s record of its contents cannot be read: %1</source>
        <translation>L&apos;inventaire du contenu de la sauvegarde est illisible : %1</translation>
    </message>
    <message>
        <source>Nothing was restored. The backup may be damaged or may not have been made by this program. Please contact support for assistance.</source>
        <translation>Rien n&apos;a été restauré. La sauvegarde est peut-être endommagée ou n&apos;a peut-être pas été créée par ce programme. Veuillez contacter l&apos;assistance.</translation>
    </message>
    <message>
        <source>These packages added by the installation could not be removed: %1</source>
        <translation>Ces paquets ajoutés par l&apos;installation n&apos;ont pas pu être supprimés : %1</translation>
    </message>
    <message>
        <source>The files and the other packages were restored. Please remove these packages with dpkg and try the restore again, or contact support for assistance.</source>
        <translation>Les fichiers et les autres paquets ont été restaurés. Supprimez ces paquets avec dpkg puis relancez la restauration, ou contactez l&apos;assistance.</translation>
    </message>
    <message>
        <source>The software package could not be uninstalled: %1</source>
        <translation>Le paquet logiciel n&apos;a pas pu être désinstallé : %1</translation>
    </message>
    <message>
        <source>Unable to read the free space of the backup location: %1</source>
        <translation>Impossible de lire l’espace libre de l’emplacement de sauvegarde : %1</translation>
    </message>
    <message>
        <source>Files, directories and links the backup creates: %1; the partition has room for: %2</source>
        <translation>Fichiers, répertoires et liens créés par la sauvegarde : %1 ; la partition peut en accueillir : %2</translation>
    </message>
    <message>
        <source>The backup location cannot hold as many files as the backup needs (too few free inodes), please select another backup location</source>
        <translation>L’emplacement de sauvegarde ne peut pas accueillir autant de fichiers que la sauvegarde en demande (trop peu d’inodes libres) ; choisissez un autre emplacement de sauvegarde</translation>
    </message>
    <message>
        <source>The backup cannot be read back: %1</source>
        <translation>La sauvegarde ne peut pas être relue : %1</translation>
    </message>
    <message>
        <source>Please check the backup location and its device, and then retry this procedure.</source>
        <translation>Vérifiez l’emplacement de sauvegarde et son périphérique, puis recommencez.</translation>
    </message>
    <message>
        <source>Please check that the backup location is writable, has enough free space and keeps the owners and permissions of files (ext4, for one), and then retry this procedure.</source>
        <translation>Vérifiez que l’emplacement de sauvegarde est accessible en écriture, dispose d’assez d’espace libre et conserve les propriétaires et les permissions des fichiers (ext4, par exemple), puis recommencez.</translation>
    </message>
    <message>
        <source>The backup is incomplete: the backup location has run out of inodes and can hold no more files.</source>
        <translation>La sauvegarde est incomplète : l’emplacement de sauvegarde n’a plus d’inodes libres et ne peut plus accueillir de fichiers.</translation>
    </message>
    <message>
        <source>The backup is incomplete: the backup location has run out of free space.</source>
        <translation>La sauvegarde est incomplète : l’emplacement de sauvegarde n’a plus d’espace libre.</translation>
    </message>
    <message>
        <source>The backup is incomplete: some files could not be copied. %1</source>
        <translation>La sauvegarde est incomplète : certains fichiers n’ont pas pu être copiés. %1</translation>
    </message>
    <message>
        <source>Nothing was changed on the system. Please free some room on the backup location or choose another one, and then retry this procedure.</source>
        <translation>Rien n’a été modifié sur le système. Libérez de la place à l’emplacement de sauvegarde ou choisissez-en un autre, puis recommencez.</translation>
    </message>
    <message>
        <source>The backup location cannot keep the backup image private to root: %1</source>
        <translation>L’emplacement de sauvegarde ne permet pas de réserver l’image de sauvegarde à root : %1</translation>
    </message>
    <message>
        <source>Please choose a backup location on a file system that keeps the owners and permissions of files (ext4, for one), and then retry this procedure.</source>
        <translation>Choisissez un emplacement de sauvegarde sur un système de fichiers qui conserve les propriétaires et les permissions des fichiers (ext4, par exemple), puis recommencez.</translation>
    </message>
    <message>
        <source>The backup image may have been changed by someone other than root: %1</source>
        <translation>L’image de sauvegarde a peut-être été modifiée par un autre utilisateur que root : %1</translation>
    </message>
    <message>
        <source>Nothing was restored. A backup image must belong to root and be writable by root alone. Please contact support for assistance.</source>
        <translation>Rien n’a été restauré. Une image de sauvegarde doit appartenir à root et n’être accessible en écriture que par root. Veuillez contacter l’assistance.</translation>
    </message>
    <message>
        <source>The backup was never completed: %1</source>
        <translation>La sauvegarde n’a jamais été achevée : %1</translation>
    </message>
    <message>
        <source>Nothing was restored. The backup was cut short while it was being made and holds only part of what it was to hold. Please contact support for assistance.</source>
        <translation>Rien n’a été restauré. La sauvegarde a été interrompue pendant sa création et ne contient qu’une partie de ce qu’elle devait contenir. Veuillez contacter l’assistance.</translation>
    </message>
    <message>
        <source>The backup does not hold all that its record names: %1</source>
        <translation>La sauvegarde ne contient pas tout ce que son inventaire mentionne : %1</translation>
    </message>
    <message>
        <source>The backup carries no record of its contents: everything it holds is restored, and nothing is deleted.</source>
        <translation>La sauvegarde ne contient aucun inventaire de son contenu : tout ce qu’elle contient est restauré, et rien n’est supprimé.</translation>
    </message>
    <message>
        <source>The backup holds no software packages: the packages installed or changed by this update stay as they are.</source>
        <translation>La sauvegarde ne contient aucun paquet logiciel : les paquets installés ou modifiés par cette mise à jour restent en l’état.</translation>
    </message>
    <message>
        <source>The backup carries no record of what it copied: everything it holds was brought back, but files added since it was taken were kept.</source>
        <translation>La sauvegarde ne contient aucun inventaire de ce qu’elle a copié : tout ce qu’elle contient a été restauré, mais les fichiers ajoutés depuis sa création ont été conservés.</translation>
    </message>
    <message>
        <source>Warning: these installed packages are left with unmet dependencies, and stay as they are: %1</source>
        <translation>Avertissement : ces paquets installés restent avec des dépendances non satisfaites, et restent en l’état : %1</translation>
    </message>
    <message>
        <source>%1 (needs %2)</source>
        <translation>%1 (a besoin de %2)</translation>
    </message>
    <message>
        <source>The software packages installed or changed by this update were taken back, but no file: the backup holds no files, so the changes made by the update&apos;s scripts stay as they are.</source>
        <translation>Les paquets logiciels installés ou modifiés par cette mise à jour ont été restaurés, mais aucun fichier : la sauvegarde ne contient aucun fichier, les modifications faites par les scripts de la mise à jour restent donc en place.</translation>
    </message>
    <message>
        <source>The backup holds no files: the changes made by the update&apos;s scripts stay as they are.</source>
        <translation>La sauvegarde ne contient aucun fichier : les modifications faites par les scripts de la mise à jour restent en place.</translation>
    </message>
    <message>
        <source>Unable to make the backup private to root: %1</source>
        <translation>Impossible de réserver la sauvegarde à root : %1</translation>
    </message>
    <message>
        <source>The backup folder is not root&apos;s alone: %1</source>
        <translation>Le dossier de sauvegarde n&apos;appartient pas à root seul : %1</translation>
    </message>
    <message>
        <source>Nothing was changed. Backups are made, restored and deleted only in folders that belong to root and that no other user may write to, and never through a link. Please choose such a location, or give this folder to root and take other users&apos; write permission away, and then retry this procedure.</source>
        <translation>Rien n&apos;a été modifié. Les sauvegardes ne sont faites, restaurées et supprimées que dans des dossiers qui appartiennent à root et où aucun autre utilisateur ne peut écrire, et jamais à travers un lien. Choisissez un tel emplacement, ou donnez ce dossier à root et retirez le droit d&apos;écriture aux autres utilisateurs, puis réessayez.</translation>
    </message>
    <message>
        <source>Nothing was restored. A backup is used only from folders that belong to root and that no other user may write to. Please contact support for assistance.</source>
        <translation>Rien n&apos;a été restauré. Une sauvegarde n&apos;est utilisée que depuis des dossiers qui appartiennent à root et où aucun autre utilisateur ne peut écrire. Veuillez contacter l&apos;assistance.</translation>
    </message>
    <message>
        <source>The dependencies of the installed packages could not be checked: %1</source>
        <translation>Les dépendances des paquets installés n&apos;ont pas pu être vérifiées : %1</translation>
    </message>
    <message>
        <source>These packages are left with unmet dependencies: %1</source>
        <translation>Ces paquets restent avec des dépendances non satisfaites : %1</translation>
    </message>
    <message>
        <source>Unable to mark the backup as being deleted: %1</source>
        <translation>Impossible de marquer la sauvegarde comme en cours de suppression : %1</translation>
    </message>
    <message>
        <source>The temporary mount directory cannot be created: %1: %2</source>
        <translation>Le répertoire de montage temporaire ne peut pas être créé : %1 : %2</translation>
    </message>
    <message>
        <source>The backup could not be written to the disk: %1 (%2)</source>
        <translation>La sauvegarde n’a pas pu être écrite sur le disque : %1 (%2)</translation>
    </message>
    <message>
        <source>Please check that the backup disk is connected and works, and then retry this procedure.</source>
        <translation>Vérifiez que le disque de sauvegarde est branché et fonctionne, puis recommencez.</translation>
    </message>
    <message>
        <source>The backup&apos;s package cannot be read: %1 (%2)</source>
        <translation>Le paquet de la sauvegarde est illisible : %1 (%2)</translation>
    </message>
    <message>
        <source>Nothing was restored. The backup may be damaged. Please contact support for assistance.</source>
        <translation>Rien n’a été restauré. La sauvegarde est peut-être endommagée. Veuillez contacter l’assistance.</translation>
    </message>
    <message>
        <source>The questions of the packages&apos; scripts cannot be answered: no socket could be made in %1.</source>
        <translation>Les questions des scripts des paquets ne peuvent pas recevoir de réponse : aucun socket n’a pu être créé dans %1.</translation>
    </message>
    <message>
        <source>The room the restore needs could not be measured: the backup %1 or the system could not be read whole.</source>
        <translation>L’espace nécessaire à la restauration n’a pas pu être mesuré : la sauvegarde %1 ou le système n’a pas pu être lu en entier.</translation>
    </message>
    <message>
        <source>The program %1 that the restore runs cannot be found.</source>
        <translation>Le programme %1 que lance la restauration est introuvable.</translation>
    </message>
    <message>
        <source>The room on %1 could not be measured: %2.</source>
        <translation>L’espace disponible sur %1 n’a pas pu être mesuré : %2.</translation>
    </message>
    <message>
        <source>No space left to restore the system in %1: the restore makes up to %2 files there, and %3 more fit.</source>
        <translation>Pas assez de place pour restaurer le système dans %1 : la restauration y crée jusqu’à %2 fichiers, et il n’y a de place que pour %3 de plus.</translation>
    </message>
    <message>
        <source>No space left to restore the system in %1: the restore writes up to %2 there, and %3 are free.</source>
        <translation>Pas assez de place pour restaurer le système dans %1 : la restauration y écrit jusqu’à %2, et %3 sont libres.</translation>
    </message>
    <message>
        <source>The list of what to restore could not be handed to rsync: %1</source>
        <translation>La liste de ce qu’il faut restaurer n’a pas pu être transmise à rsync : %1</translation>
    </message>
    <message>
        <source>Once the cause is dealt with, try the rollback again.</source>
        <translation>Une fois la cause réglée, relancez l’annulation.</translation>
    </message>
    <message>
        <source>Free room in %1, then try the rollback again.</source>
        <translation>Libérez de la place dans %1, puis relancez l’annulation.</translation>
    </message>
    <message>
        <source>Once the cause is dealt with, roll the update back again: %1</source>
        <translation>Une fois la cause réglée, annulez de nouveau la mise à jour : %1</translation>
    </message>
    <message>
        <source>Free room in %1, then roll the update back again: %2</source>
        <translation>Libérez de la place dans %1, puis annulez de nouveau la mise à jour : %2</translation>
    </message>
    <message>
        <source>%1 Nothing was changed. %2</source>
        <translation>%1 Rien n’a été modifié. %2</translation>
    </message>
    <message>
        <source>The record of the update and its backup are kept, so that the rollback can be made again. If the problem persists, contact support for assistance.</source>
        <translation>L’enregistrement de la mise à jour et sa sauvegarde sont conservés, afin que l’annulation puisse être refaite. Si le problème persiste, contactez le support.</translation>
    </message>
    <message>
        <source>Nothing was changed.</source>
        <translation>Rien n’a été modifié.</translation>
    </message>
    <message>
        <source>The software packages were put back; the files were not, or not all.</source>
        <translation>Les paquets logiciels ont été restaurés ; les fichiers ne l’ont pas été, ou pas tous.</translation>
    </message>
    <message>
        <source>The files were not put back, or not all.</source>
        <translation>Les fichiers n’ont pas été restaurés, ou pas tous.</translation>
    </message>
    <message>
        <source>The software packages were put back, but may not all be on the disk yet.</source>
        <translation>Les paquets logiciels ont été restaurés, mais ne sont peut-être pas encore tous écrits sur le disque.</translation>
    </message>
    <message>
        <source>The software packages and the files were put back, but may not all be on the disk yet.</source>
        <translation>Les paquets logiciels et les fichiers ont été restaurés, mais ne sont peut-être pas encore tous écrits sur le disque.</translation>
    </message>
    <message>
        <source>The files were put back, but may not all be on the disk yet.</source>
        <translation>Les fichiers ont été restaurés, mais ne sont peut-être pas encore tous écrits sur le disque.</translation>
    </message>
    <message>
        <source>The files were put back.</source>
        <translation>Les fichiers ont été restaurés.</translation>
    </message>
    <message>
        <source>No space left in %1.</source>
        <translation>Plus d’espace libre dans %1.</translation>
    </message>
    <message>
        <source>dpkg&apos;s states before the restore could not be read: %1</source>
        <translation>Les états des paquets selon dpkg avant la restauration n’ont pas pu être lus : %1</translation>
    </message>
    <message>
        <source>The software packages were put back.</source>
        <translation>Les paquets logiciels ont été remis en place.</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_ParsePackage</name>
    <message>
        <source>Initialize task...</source>
        <translation>Initialisation de la tâche…</translation>
    </message>
    <message>
        <source>Empty FilePaths.</source>
        <translation>Chemins de fichiers vides.</translation>
    </message>
    <message>
        <source>Processing: </source>
        <translation>Traitement : </translation>
    </message>
    <message>
        <source>Check whether the file exists.</source>
        <translation>Vérification de l’existence du fichier.</translation>
    </message>
    <message>
        <source>File Not Found, Continue.</source>
        <translation>Fichier introuvable, on continue.</translation>
    </message>
    <message>
        <source>File Not Found</source>
        <translation>Fichier introuvable</translation>
    </message>
    <message>
        <source>Decode the software installation package.</source>
        <translation>Décodage du paquet d’installation du logiciel.</translation>
    </message>
    <message>
        <source>Invalid Package, Continue.</source>
        <translation>Paquet non valide, on continue.</translation>
    </message>
    <message>
        <source>Invalid Package</source>
        <translation>Paquet non valide</translation>
    </message>
    <message>
        <source>Package:%1(%2)</source>
        <translation>Paquet : %1 (%2)</translation>
    </message>
    <message>
        <source>Continue...</source>
        <translation>On continue…</translation>
    </message>
    <message>
        <source>%1 target files, %2 successfully decoded.</source>
        <translation>%1 fichiers cibles, %2 décodés avec succès.</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_SaveProject</name>
    <message>
        <source>Initialize task...</source>
        <translation>Initialisation de la tâche…</translation>
    </message>
    <message>
        <source>Project data is null.</source>
        <translation>Les données du projet sont vides.</translation>
    </message>
    <message>
        <source>Project save path is: </source>
        <translation>Chemin d’enregistrement du projet : </translation>
    </message>
    <message>
        <source>Save path is empty.</source>
        <translation>Le chemin d’enregistrement est vide.</translation>
    </message>
    <message>
        <source>Opening project file for writing...</source>
        <translation>Ouverture du fichier de projet en écriture…</translation>
    </message>
    <message>
        <source>Failed to open project file for writing.</source>
        <translation>Impossible d’ouvrir le fichier de projet en écriture.</translation>
    </message>
    <message>
        <source>Writing project data to file...</source>
        <translation>Écriture des données du projet dans le fichier…</translation>
    </message>
    <message>
        <source>Failed to write or flush project data to file.</source>
        <translation>Échec de l’écriture des données du projet dans le fichier.</translation>
    </message>
    <message>
        <source>Project data saved successfully.</source>
        <translation>Les données du projet ont été enregistrées.</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_TestMatches</name>
    <message>
        <source>Initializing match verification task...</source>
        <translation>Initialisation de la vérification de correspondance…</translation>
    </message>
    <message>
        <source>Patch metadata is missing or corrupted.</source>
        <translation>Les métadonnées du correctif sont absentes ou endommagées.</translation>
    </message>
    <message>
        <source>Patch metadata is missing or corrupted. Please try to re-run the installation program and if the problem persists, contact a technician.</source>
        <translation>Les métadonnées du correctif sont absentes ou endommagées. Relancez le programme d’installation et, si le problème persiste, contactez un technicien.</translation>
    </message>
    <message>
        <source>Reading system environment anchor data...</source>
        <translation>Lecture des données d’ancrage de l’environnement système…</translation>
    </message>
    <message>
        <source>Unable to Acquire System Information: </source>
        <translation>Impossible de récupérer les informations système : </translation>
    </message>
    <message>
        <source>Reading matching rules...</source>
        <translation>Lecture des règles de correspondance…</translation>
    </message>
    <message>
        <source>No matching rules found, verification not required.</source>
        <translation>Aucune règle de correspondance trouvée ; aucune vérification nécessaire.</translation>
    </message>
    <message>
        <source>Starting verification of matching rules...</source>
        <translation>Début de la vérification des règles de correspondance…</translation>
    </message>
    <message>
        <source>Verification complete, the current system environment %1 the match.</source>
        <translation>Vérification terminée : l’environnement système actuel %1 aux règles de correspondance.</translation>
    </message>
    <message>
        <source>passed</source>
        <translation>satisfait</translation>
    </message>
    <message>
        <source>did not pass</source>
        <translation>ne satisfait pas</translation>
    </message>
</context>
<context>
    <name>zemo::ZeXlsxTemplateTask</name>
    <message>
        <source>Damaged data.</source>
        <translation>Données endommagées.</translation>
    </message>
    <message>
        <source>File save failed</source>
        <translation>Échec de l’enregistrement du fichier</translation>
    </message>
    <message>
        <source>Check if the save location is writable</source>
        <translation>Vérifiez que l’emplacement d’enregistrement est accessible en écriture</translation>
    </message>
</context>
<context>
    <name>ZeRootDirectory</name>
    <message>
        <source>Left %1 as it is: another file system is mounted there.</source>
        <translation>%1 laissé tel quel : un autre système de fichiers y est monté.</translation>
    </message>
    <message>
        <source>The temporary directory %1 is not root&apos;s alone (%2 may be changed by other users): using %3 instead.</source>
        <translation>Le répertoire temporaire %1 n’appartient pas à root seul (d’autres utilisateurs peuvent modifier %2) : %3 est utilisé à sa place.</translation>
    </message>
    <message>
        <source>No temporary directory is root&apos;s alone (%1 may be changed by other users): nothing is done.</source>
        <translation>Aucun répertoire temporaire n’appartient à root seul (d’autres utilisateurs peuvent modifier %1) : rien n’est fait.</translation>
    </message>
</context>
</TS>
