<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown Error.</source>
        <translation>Erreur inconnue.</translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>amd64</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>arm64</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>armhf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>i386</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>loongarch64</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mips64el</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sw64</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>universe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>multiverse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>restricted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This rule applies to &lt;b&gt;%1&lt;/b&gt; for &lt;b&gt;%2&lt;/b&gt;, taking effect when its &lt;b&gt;%3&lt;/b&gt; is &lt;b&gt;&apos;%4&apos;&lt;/b&gt;, matched fields are %5case sensitive.</source>
        <translation>Cette règle s&apos;applique à &lt;b&gt;%1&lt;/b&gt; pour &lt;b&gt;%2&lt;/b&gt; et prend effet lorsque son &lt;b&gt;%3&lt;/b&gt; vaut &lt;b&gt;&apos;%4&apos;&lt;/b&gt; ; la comparaison des champs est %5sensible à la casse.</translation>
    </message>
    <message>
        <source>not </source>
        <translation>in</translation>
    </message>
</context>
</TS>
