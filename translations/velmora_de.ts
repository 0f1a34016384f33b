<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>TAboutForm</name>
    <message>
        <source>About Velmora</source>
        <translation>Über Velmora</translation>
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
        <translation>Velmora v2.39.1 (BETA)


Entwickelt vom Velmora-Projekt.

Fragen, Vorschläge und Anmerkungen zu
Velmora bitte an velmora@example.org.</translation>
    </message>
</context>
<context>
    <name>velmora::AutostartEntry</name>
    <message>
        <source>Cannot write the autostart file &apos;%1&apos;: %2</source>
        <translation>Die Autostart-Datei „%1“ kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Cannot remove the autostart file &apos;%1&apos;: %2</source>
        <translation>Die Autostart-Datei „%1“ kann nicht entfernt werden: %2</translation>
    </message>
    <message>
        <source>cannot create the folder &apos;%1&apos;</source>
        <translation>der Ordner „%1“ kann nicht angelegt werden</translation>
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
        <translation>Verfügbare Makros:<byte value="xd"/>
  $CITY - Name der Stadt<byte value="xd"/>
  $DATE - Volles Datum im Format „$WEEKDAY, $MONTH $DAY, $YEAR“<byte value="xd"/>
  $GMT - Die Angabe (GMT +HH:MM)<byte value="xd"/>
  $DAY - Tag des Monats<byte value="xd"/>
  $MONTH - Monat ausgeschrieben (zum Beispiel August)<byte value="xd"/>
  $SHORTMONTH - Monat abgekürzt (zum Beispiel Aug)<byte value="xd"/>
  $YEAR - Jahr, vierstellig (zum Beispiel 1998)<byte value="xd"/>
  $SHORTYEAR - Jahr, zweistellig (zum Beispiel 98)<byte value="xd"/>
  $WEEKDAY - Wochentag ausgeschrieben (zum Beispiel Monday)<byte value="xd"/>
  $SHORTWEEKDAY - Wochentag abgekürzt (zum Beispiel Mon)</translation>
    </message>
</context>
<context>
    <name>velmora::NoTrayNotice</name>
    <message>
        <source>No system tray is running, so Velmora shows no tray icon. Each clock has its own menu (right-click the clock): Close closes that clock, Exit ends Velmora with every clock saved. The tray icon appears as soon as a tray starts.</source>
        <translation>Es läuft kein Infobereich (System-Tray), daher zeigt Velmora dort kein Symbol. Jede Uhr hat ein eigenes Menü (Rechtsklick auf die Uhr): „Schließen“ schließt diese Uhr, „Beenden“ beendet Velmora und speichert alle Uhren. Das Symbol erscheint, sobald ein Infobereich startet.</translation>
    </message>
</context>
<context>
    <name>velmora::PlanMode</name>
    <message>
        <source>Planning: %1 (local)</source>
        <translation>Planung: %1 (Ortszeit)</translation>
    </message>
</context>
<context>
    <name>velmora::TClockForm</name>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Configure...</source>
        <translation>&amp;Konfigurieren...</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Über...</translation>
    </message>
    <message>
        <source>&amp;Plan a time…</source>
        <translation>Zeit &amp;planen…</translation>
    </message>
    <message>
        <source>Copy &amp;times</source>
        <translation>&amp;Zeiten kopieren</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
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
        <translation>Uhr konfigurieren</translation>
    </message>
    <message>
        <source>Time Zone</source>
        <translation>Zeitzone</translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation>&amp;Suche:</translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation>&amp;Weitersuchen</translation>
    </message>
    <message>
        <source>&amp;Caption:</source>
        <translation>&amp;Titel:</translation>
    </message>
    <message>
        <source>Foreground Color</source>
        <translation>Textfarbe</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <source>Clock Adjust</source>
        <translation>Zeitumstellung</translation>
    </message>
    <message>
        <source>Daylight Savings Time</source>
        <translation>Sommerzeit</translation>
    </message>
    <message>
        <source>Use the system&apos;s time-zone database</source>
        <translation>Zeitzonendatenbank des Systems</translation>
    </message>
    <message>
        <source>Recommended: the clock takes the time of its zone from the system&apos;s time-zone database, with every daylight-saving change</source>
        <translation>Empfohlen: Die Uhr bezieht die Zeit ihrer Zone aus der Zeitzonendatenbank des Systems, mit jeder Umstellung zwischen Sommer- und Winterzeit</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>Sunday in </source>
        <translation>Sonntag im</translation>
    </message>
    <message>
        <source>at</source>
        <translation>um</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>Allgemeine Einstellungen</translation>
    </message>
    <message>
        <source>24 Hour Clock</source>
        <translation>24-Stunden-Uhr</translation>
    </message>
    <message>
        <source>Show Seconds</source>
        <translation>Mit Sekunden</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>First</source>
        <translation>Erst.</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Letzt.</translation>
    </message>
    <message>
        <source>January</source>
        <translation>Januar</translation>
    </message>
    <message>
        <source>February</source>
        <translation>Februar</translation>
    </message>
    <message>
        <source>March</source>
        <translation>März</translation>
    </message>
    <message>
        <source>April</source>
        <translation>April</translation>
    </message>
    <message>
        <source>May</source>
        <translation>Mai</translation>
    </message>
    <message>
        <source>June</source>
        <translation>Juni</translation>
    </message>
    <message>
        <source>July</source>
        <translation>Juli</translation>
    </message>
    <message>
        <source>August</source>
        <translation>August</translation>
    </message>
    <message>
        <source>September</source>
        <translation>September</translation>
    </message>
    <message>
        <source>October</source>
        <translation>Oktober</translation>
    </message>
    <message>
        <source>November</source>
        <translation>November</translation>
    </message>
    <message>
        <source>December</source>
        <translation>Dezember</translation>
    </message>
    <message>
        <source>&amp;More...</source>
        <translation>&amp;Weitere...</translation>
    </message>
    <message>
        <source>Time zone</source>
        <translation>Zeitzone</translation>
    </message>
    <message>
        <source>Time text colour</source>
        <translation>Textfarbe der Uhrzeit</translation>
    </message>
    <message>
        <source>Time background colour</source>
        <translation>Hintergrundfarbe der Uhrzeit</translation>
    </message>
    <message>
        <source>Start: on a weekday of the month</source>
        <translation>Beginn: an einem Wochentag im Monat</translation>
    </message>
    <message>
        <source>Start: week of the month</source>
        <translation>Beginn: Woche im Monat</translation>
    </message>
    <message>
        <source>Start: month</source>
        <translation>Beginn: Monat</translation>
    </message>
    <message>
        <source>Start: time</source>
        <translation>Beginn: Uhrzeit</translation>
    </message>
    <message>
        <source>Start: on a fixed day</source>
        <translation>Beginn: an einem festen Tag</translation>
    </message>
    <message>
        <source>Start: day</source>
        <translation>Beginn: Tag</translation>
    </message>
    <message>
        <source>Start: month of the day</source>
        <translation>Beginn: Monat des Tages</translation>
    </message>
    <message>
        <source>Start: time of the day</source>
        <translation>Beginn: Uhrzeit des Tages</translation>
    </message>
    <message>
        <source>End: on a weekday of the month</source>
        <translation>Ende: an einem Wochentag im Monat</translation>
    </message>
    <message>
        <source>End: week of the month</source>
        <translation>Ende: Woche im Monat</translation>
    </message>
    <message>
        <source>End: month</source>
        <translation>Ende: Monat</translation>
    </message>
    <message>
        <source>End: time</source>
        <translation>Ende: Uhrzeit</translation>
    </message>
    <message>
        <source>End: on a fixed day</source>
        <translation>Ende: an einem festen Tag</translation>
    </message>
    <message>
        <source>End: day</source>
        <translation>Ende: Tag</translation>
    </message>
    <message>
        <source>End: month of the day</source>
        <translation>Ende: Monat des Tages</translation>
    </message>
    <message>
        <source>End: time of the day</source>
        <translation>Ende: Uhrzeit des Tages</translation>
    </message>
</context>
<context>
    <name>velmora::TMainForm</name>
    <message>
        <source>&amp;Hide</source>
        <translation>&amp;Ausblenden</translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <translation>&amp;Anzeigen</translation>
    </message>
    <message>
        <source>Start at &amp;login</source>
        <translation>Bei Anmeldung &amp;starten</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>1 clock, hidden</source>
        <translation>1 Uhr, ausgeblendet</translation>
    </message>
    <message>
        <source>1 clock</source>
        <translation>1 Uhr</translation>
    </message>
    <message>
        <source>%1 clocks, hidden</source>
        <translation>%1 Uhren, ausgeblendet</translation>
    </message>
    <message>
        <source>%1 clocks</source>
        <translation>%1 Uhren</translation>
    </message>
</context>
<context>
    <name>velmora::TPlanTimeDialog</name>
    <message>
        <source>Plan a time</source>
        <translation>Zeit planen</translation>
    </message>
    <message>
        <source>This clock</source>
        <translation>Diese Uhr</translation>
    </message>
    <message>
        <source>Local time</source>
        <translation>Ortszeit</translation>
    </message>
    <message>
        <source>&amp;Zone:</source>
        <translation>&amp;Zone:</translation>
    </message>
    <message>
        <source>&amp;Date:</source>
        <translation>&amp;Datum:</translation>
    </message>
    <message>
        <source>&amp;Time:</source>
        <translation>&amp;Uhrzeit:</translation>
    </message>
    <message>
        <source>This time does not exist there: the clocks skip it that day.</source>
        <translation>Diese Uhrzeit gibt es dort nicht: Die Uhren überspringen sie an diesem Tag.</translation>
    </message>
    <message>
        <source>This time comes twice there, as the clocks go back. Which one?</source>
        <translation>Diese Uhrzeit gibt es dort zweimal, weil die Uhren zurückgestellt werden. Welche ist gemeint?</translation>
    </message>
    <message>
        <source>&amp;First</source>
        <translation>&amp;Erste</translation>
    </message>
    <message>
        <source>&amp;Second</source>
        <translation>&amp;Zweite</translation>
    </message>
</context>
<context>
    <name>velmora::TPopUpColorBox</name>
    <message>
        <source>&amp;More...</source>
        <translation>&amp;Weitere...</translation>
    </message>
</context>
<context>
    <name>velmora::platform::ErrorBox</name>
    <message>
        <source>Application Error</source>
        <translation>Anwendungsfehler</translation>
    </message>
    <message>
        <source>%1 could not start: %2</source>
        <translation>%1 konnte nicht starten: %2</translation>
    </message>
</context>
</TS>
