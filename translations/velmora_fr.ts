<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>TAboutForm</name>
    <message>
        <source>About Velmora</source>
        <translation>À propos de Velmora</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Velmora v2.39.1 (BETA)


Developed by the Velmora project.

Send questions, suggestions and comments
about Velmora to velmora@example.org.</source>
        <translation>Velmora v2.39.1 (BÊTA)


Développé par le projet Velmora.

Vos questions, suggestions et remarques
sur Velmora&#xa0;: velmora@example.org.</translation>
    </message>
</context>
<context>
    <name>velmora::AutostartEntry</name>
    <message>
        <source>Cannot write the autostart file &apos;%1&apos;: %2</source>
        <translation>Impossible d’écrire le fichier de démarrage automatique «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>Cannot remove the autostart file &apos;%1&apos;: %2</source>
        <translation>Impossible de supprimer le fichier de démarrage automatique «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>cannot create the folder &apos;%1&apos;</source>
        <translation>impossible de créer le dossier «&#xa0;%1&#xa0;»</translation>
    </message>
</context>
<context>
    <name>velmora::MacroHelp</name>
    <message>
        <source>Available macros:<byte value="xd"/>
  $CITY - City name<byte value="xd"/>
  $DATE - Full date in &quot;$WEEKDAY, $MONTH $DAY, $YEAR format<byte value="xd"/>
  $GMT - The (GMT +HH:MM)<byte value="xd"/>
  $DAY - Day of the month<byte value="xd"/>
  $MONTH - Full month (for example, August)<byte value="xd"/>
  $SHORTMONTH - Short month (for example, Aug)<byte value="xd"/>
  $YEAR - 4 digit year (for example, 1998)<byte value="xd"/>
  $SHORTYEAR - 2 digit year (for example, 98)<byte value="xd"/>
  $WEEKDAY - Full day of the week (for example, Monday)<byte value="xd"/>
  $SHORTWEEKDAY - Short day of the week (for example, Mon)</source>
        <translation>Macros disponibles&#xa0;:<byte value="xd"/>
  $CITY - Nom de la ville<byte value="xd"/>
  $DATE - Date complète au format «&#xa0;$WEEKDAY, $MONTH $DAY, $YEAR&#xa0;»<byte value="xd"/>
  $GMT - Le décalage (GMT +HH:MM)<byte value="xd"/>
  $DAY - Jour du mois<byte value="xd"/>
  $MONTH - Mois en toutes lettres (par exemple August)<byte value="xd"/>
  $SHORTMONTH - Mois abrégé (par exemple Aug)<byte value="xd"/>
  $YEAR - Année sur 4 chiffres (par exemple 1998)<byte value="xd"/>
  $SHORTYEAR - Année sur 2 chiffres (par exemple 98)<byte value="xd"/>
  $WEEKDAY - Jour de la semaine en toutes lettres (par exemple Monday)<byte value="xd"/>
  $SHORTWEEKDAY - Jour de la semaine abrégé (par exemple Mon)</translation>
    </message>
</context>
<context>
    <name>velmora::NoTrayNotice</name>
    <message>
        <source>No system tray is running, so Velmora shows no tray icon. Each clock has its own menu (right-click the clock): Close closes that clock, Exit ends Velmora with every clock saved. The tray icon appears as soon as a tray starts.</source>
        <translation>Aucune zone de notification n’est active, Velmora n’y affiche donc pas d’icône. Chaque horloge a son propre menu (clic droit sur l’horloge)&#xa0;: «&#xa0;Fermer&#xa0;» ferme cette horloge, «&#xa0;Quitter&#xa0;» termine Velmora en enregistrant toutes les horloges. L’icône apparaît dès qu’une zone de notification démarre.</translation>
    </message>
</context>
<context>
    <name>velmora::PlanMode</name>
    <message>
        <source>Planning: %1 (local)</source>
        <translation>Planification&#xa0;: %1 (heure locale)</translation>
    </message>
</context>
<context>
    <name>velmora::TClockForm</name>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nouveau</translation>
    </message>
    <message>
        <source>&amp;Configure...</source>
        <translation>&amp;Configurer...</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>À propos...</translation>
    </message>
    <message>
        <source>&amp;Plan a time…</source>
        <translation>&amp;Planifier une heure…</translation>
    </message>
    <message>
        <source>Copy &amp;times</source>
        <translation>Copier les &amp;heures</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <comment>a clock&apos;s name for screen readers: city, time</comment>
        <translation>%1, %2</translation>
    </message>
</context>
<context>
    <name>velmora::TConfigForm</name>
    <message>
        <source>Configure Clock</source>
        <translation>Configurer l’horloge</translation>
    </message>
    <message>
        <source>Time Zone</source>
        <translation>Fuseau horaire</translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation>&amp;Chercher&#xa0;:</translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation>&amp;Suivant</translation>
    </message>
    <message>
        <source>&amp;Caption:</source>
        <translation>&amp;Titre&#xa0;:</translation>
    </message>
    <message>
        <source>Foreground Color</source>
        <translation>Couleur du texte</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>Couleur de fond</translation>
    </message>
    <message>
        <source>Clock Adjust</source>
        <translation>Changement d’heure</translation>
    </message>
    <message>
        <source>Daylight Savings Time</source>
        <translation>Heure d’été</translation>
    </message>
    <message>
        <source>Use the system&apos;s time-zone database</source>
        <translation>Base des fuseaux du système</translation>
    </message>
    <message>
        <source>Recommended: the clock takes the time of its zone from the system&apos;s time-zone database, with every daylight-saving change</source>
        <translation>Recommandé&#xa0;: l’horloge prend l’heure de son fuseau dans la base des fuseaux horaires du système, avec chaque changement d’heure</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>Sunday in </source>
        <translation>dimanche en</translation>
    </message>
    <message>
        <source>at</source>
        <translation>à</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>Fin</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>Paramètres généraux</translation>
    </message>
    <message>
        <source>24 Hour Clock</source>
        <translation>Format 24 h</translation>
    </message>
    <message>
        <source>Show Seconds</source>
        <translation>Avec secondes</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>First</source>
        <translation>1er</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Dern.</translation>
    </message>
    <message>
        <source>January</source>
        <translation>janvier</translation>
    </message>
    <message>
        <source>February</source>
        <translation>février</translation>
    </message>
    <message>
        <source>March</source>
        <translation>mars</translation>
    </message>
    <message>
        <source>April</source>
        <translation>avril</translation>
    </message>
    <message>
        <source>May</source>
        <translation>mai</translation>
    </message>
    <message>
        <source>June</source>
        <translation>juin</translation>
    </message>
    <message>
        <source>July</source>
        <translation>juillet</translation>
    </message>
    <message>
        <source>August</source>
        <translation>août</translation>
    </message>
    <message>
        <source>September</source>
        <translation>septembre</translation>
    </message>
    <message>
        <source>October</source>
        <translation>octobre</translation>
    </message>
    <message>
        <source>November</source>
        <translation>novembre</translation>
    </message>
    <message>
        <source>December</source>
        <translation>décembre</translation>
    </message>
    <message>
        <source>&amp;More...</source>
        <translation>&amp;Plus...</translation>
    </message>
    <message>
        <source>Time zone</source>
        <translation>Fuseau horaire</translation>
    </message>
    <message>
        <source>Time text colour</source>
        <translation>Couleur du texte de l’heure</translation>
    </message>
    <message>
        <source>Time background colour</source>
        <translation>Couleur de fond de l’heure</translation>
    </message>
    <message>
        <source>Start: on a weekday of the month</source>
        <translation>Début : un jour de semaine du mois</translation>
    </message>
    <message>
        <source>Start: week of the month</source>
        <translation>Début : semaine du mois</translation>
    </message>
    <message>
        <source>Start: month</source>
        <translation>Début : mois</translation>
    </message>
    <message>
        <source>Start: time</source>
        <translation>Début : heure</translation>
    </message>
    <message>
        <source>Start: on a fixed day</source>
        <translation>Début : à date fixe</translation>
    </message>
    <message>
        <source>Start: day</source>
        <translation>Début : jour</translation>
    </message>
    <message>
        <source>Start: month of the day</source>
        <translation>Début : mois de la date</translation>
    </message>
    <message>
        <source>Start: time of the day</source>
        <translation>Début : heure de la date</translation>
    </message>
    <message>
        <source>End: on a weekday of the month</source>
        <translation>Fin : un jour de semaine du mois</translation>
    </message>
    <message>
        <source>End: week of the month</source>
        <translation>Fin : semaine du mois</translation>
    </message>
    <message>
        <source>End: month</source>
        <translation>Fin : mois</translation>
    </message>
    <message>
        <source>End: time</source>
        <translation>Fin : heure</translation>
    </message>
    <message>
        <source>End: on a fixed day</source>
        <translation>Fin : à date fixe</translation>
    </message>
    <message>
        <source>End: day</source>
        <translation>Fin : jour</translation>
    </message>
    <message>
        <source>End: month of the day</source>
        <translation>Fin : mois de la date</translation>
    </message>
    <message>
        <source>End: time of the day</source>
        <translation>Fin : heure de la date</translation>
    </message>
</context>
<context>
    <name>velmora::TMainForm</name>
    <message>
        <source>&amp;Hide</source>
        <translation>&amp;Masquer</translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <translation>&amp;Afficher</translation>
    </message>
    <message>
        <source>Start at &amp;login</source>
        <translation>&amp;Lancer à l’ouverture de session</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>1 clock, hidden</source>
        <translation>1 horloge, masquée</translation>
    </message>
    <message>
        <source>1 clock</source>
        <translation>1 horloge</translation>
    </message>
    <message>
        <source>%1 clocks, hidden</source>
        <translation>%1 horloges, masquées</translation>
    </message>
    <message>
        <source>%1 clocks</source>
        <translation>%1 horloges</translation>
    </message>
</context>
<context>
    <name>velmora::TPlanTimeDialog</name>
    <message>
        <source>Plan a time</source>
        <translation>Planifier une heure</translation>
    </message>
    <message>
        <source>This clock</source>
        <translation>Cette horloge</translation>
    </message>
    <message>
        <source>Local time</source>
        <translation>Heure locale</translation>
    </message>
    <message>
        <source>&amp;Zone:</source>
        <translation>&amp;Fuseau&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Date:</source>
        <translation>&amp;Date&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Time:</source>
        <translation>&amp;Heure&#xa0;:</translation>
    </message>
    <message>
        <source>This time does not exist there: the clocks skip it that day.</source>
        <translation>Cette heure n’existe pas là-bas&#xa0;: les horloges la sautent ce jour-là.</translation>
    </message>
    <message>
        <source>This time comes twice there, as the clocks go back. Which one?</source>
        <translation>Cette heure revient deux fois là-bas, car les horloges reculent. Laquelle&#xa0;?</translation>
    </message>
    <message>
        <source>&amp;First</source>
        <translation>&amp;Première</translation>
    </message>
    <message>
        <source>&amp;Second</source>
        <translation>&amp;Seconde</translation>
    </message>
</context>
<context>
    <name>velmora::TPopUpColorBox</name>
    <message>
        <source>&amp;More...</source>
        <translation>&amp;Plus...</translation>
    </message>
</context>
<context>
    <name>velmora::platform::ErrorBox</name>
    <message>
        <source>Application Error</source>
        <translation>Erreur de l’application</translation>
    </message>
    <message>
        <source>%1 could not start: %2</source>
        <translation>%1 n’a pas pu démarrer&#xa0;: %2</translation>
    </message>
</context>
</TS>
