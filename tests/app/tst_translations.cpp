// The program's catalogues and Qt's: they load for German and French, translate what they should,
// and every text of the Configure dialog, the About box and the menus still fits its control's
// fixed geometry in each language, with the fonts of the default look.

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include <map>
#include <memory>
#include <vector>

#include "app/about_form.h"
#include "app/application.h"
#include "app/macro_help.h"
#include "app/main_form.h"
#include "app/translations.h"
#include "app_forms.h"
#include "clock/clock_form.h"
#include "clock_set_file.h"
#include "config/config_form.h"
#include "fake_status_icon_service.h"
#include "platform/access_keys.h"
#include "platform/errors.h"
#include "platform/status_icon_service.h"

using namespace velmora;

namespace {

// Finds the translators as children of the application object, so one installed under another
// parent would stay. findChildren returns a list of its own, which is why deleting inside the loop
// does not disturb the iteration.
void RemoveTranslators() {
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

// Returns the lower-cased character after the first single ampersand, or a null QChar when there
// is none. A doubled ampersand is a literal one: in "R&&D &Neu" the pair is stepped over and the
// result is 'n'. The loop stops one short of the end, so a trailing ampersand counts as no key and
// text.at(i + 1) stays in range.
QChar AccessKey(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            if (text.at(i + 1) != QLatin1Char('&')) {
                return text.at(i + 1).toLower();
            }
            // Steps over the second half of the pair. Without this "&&Neu" would look like a
            // literal ampersand followed by the access key 'n'.
            ++i;
        }
    }
    return {};
}

// Where a label's text may run: up to the next control to its right on the same row, or to the
// edge of its parent.
int RoomOf(const QWidget* label) {
    // Starts from the parent's right edge and shrinks to the nearest control on the row: a label
    // at x 10 in a parent 200 px wide has 190 px, and 110 px once a sibling starts at x 120. The
    // label's own width plays no part.
    int right = label->parentWidget()->width();
    const QRect own = label->geometry();
    for (const QObject* child : label->parentWidget()->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(child);
        // Child windows are skipped because their geometry is in screen coordinates, not in the
        // parent's.
        if (sibling == nullptr || sibling == label || sibling->isWindow()) {
            continue;
        }
        const QRect other = sibling->geometry();
        // Two controls share a row when their vertical spans overlap. QRect::bottom() is top +
        // height - 1, so for a label at y 10 with height 20 a sibling starting at y 28 is on the
        // row and one starting at y 29 is not.
        const bool sameRow = other.top() < own.bottom() && own.top() < other.bottom();
        if (sameRow && other.left() > own.left()) {
            right = std::min(right, other.left());
        }
    }
    return right - own.left();
}

// Asks the style for the edit field inside the combo box, so the frame and the arrow do not count
// as room for text. Two pixels of that field are held back: a field of 100 px gives 98.
int ComboTextRoom(const QComboBox* combo) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.rect = combo->rect();
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    return field.width() - 2;
}

// Each failure names the control, its text, what the text needs and what it has.
struct Misfit {
    QString Control;
    QString Text;
    int Needs;
    int Has;
};

// Collects instead of failing at once, so that one run reports all the texts that are too wide. A
// text that needs exactly what it has passes.
void Check(std::vector<Misfit>& misfits, const QWidget* control, const QString& text, int needs, int has) {
    if (needs > has) {
        misfits.push_back({control->objectName(), text, needs, has});
    }
}

// Every text of a dialog fits its control.
std::vector<Misfit> MisfitsOf(const QWidget& dialog) {
    std::vector<Misfit> misfits;
    // findChildren descends through all levels, so controls on tab pages that are not in front are
    // measured too.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->text().isEmpty() && label->pixmap().isNull()) {
            // The access key's mark is taken out before measuring, since it is not drawn as a
            // character, and blanks at either end do not count. The label may run past its own
            // width, hence RoomOf instead of width().
            Check(misfits, label, label->text(),
                  label->fontMetrics().horizontalAdvance(platform::WithoutAccessKeyMarks(label->text()).trimmed()),
                  RoomOf(label));
        }
    }
    for (const QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        // The size hint covers the indicator and its gap as well as the text, so it can be
        // compared with the control's width directly.
        Check(misfits, box, box->text(), box->sizeHint().width(), box->width());
    }
    for (const QRadioButton* radio : dialog.findChildren<QRadioButton*>()) {
        // A radio button without text still has a size hint for its indicator, but there is no
        // text here to fit.
        if (!radio->text().isEmpty()) {
            Check(misfits, radio, radio->text(), radio->sizeHint().width(), radio->width());
        }
    }
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
        // Push buttons are measured by text plus margin and not by size hint, because a style may
        // widen the hint to a standard button width. With a text of 60 px and a style margin of 4
        // the button needs 68 px.
        const int margin = 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        Check(misfits, button, button->text(),
              button->fontMetrics().horizontalAdvance(platform::WithoutAccessKeyMarks(button->text())) + margin,
              button->width());
    }
    for (const QComboBox* combo : dialog.findChildren<QComboBox*>()) {
        // Each item is measured, not just the current one, because the user can select any of
        // them.
        for (int i = 0; i < combo->count(); ++i) {
            Check(misfits, combo, combo->itemText(i), combo->fontMetrics().horizontalAdvance(combo->itemText(i)),
                  ComboTextRoom(combo));
        }
    }
    for (const QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        // The title sits one indicator's width in from the frame, as the style draws it.
        const int inset = 2 * group->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, group);
        Check(misfits, group, group->title(),
              group->fontMetrics().horizontalAdvance(platform::WithoutAccessKeyMarks(group->title())) + inset,
              group->width());
    }
    for (const QTabWidget* pages : dialog.findChildren<QTabWidget*>()) {
        // The tab bar's size hint is the width of all its tabs together, so no single title can be
        // blamed and a fixed phrase stands in the report.
        Check(misfits, pages, QStringLiteral("(the page titles)"), pages->tabBar()->sizeHint().width(), pages->width());
    }
    return misfits;
}

// Each entry begins with a line break, so the result can follow a heading such as "About box:"
// directly. No misfits give an empty string.
QString Describe(const std::vector<Misfit>& misfits) {
    QString text;
    for (const Misfit& misfit : misfits) {
        text += QStringLiteral("\n  %1 \"%2\": needs %3 px, has %4")
                    .arg(misfit.Control, misfit.Text)
                    .arg(misfit.Needs)
                    .arg(misfit.Has);
    }
    return text;
}

// The access keys of these texts, each taken once.
QString RepeatedAccessKeys(const QStringList& texts) {
    // Groups the texts by lower-cased key and keeps the keys with two or more owners, so an empty
    // result means no conflict. "&Neu" and "&nach" both land under 'n' and give " n (&Neu,
    // &nach)".
    std::map<QChar, QStringList> byKey;
    for (const QString& text : texts) {
        const QChar key = AccessKey(text);
        // Texts without a mark are left out; otherwise they would all meet under the null
        // character and count as a conflict.
        if (!key.isNull()) {
            byKey[key] << text;
        }
    }
    QString repeated;
    for (const auto& [key, owners] : byKey) {
        if (owners.size() > 1) {
            repeated += QStringLiteral(" %1 (%2)").arg(key, owners.join(QStringLiteral(", ")));
        }
    }
    return repeated;
}

QStringList ActionTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        // Separators normally carry no text, and the caller treats an empty text in this list as a
        // failure. Submenus are not descended into.
        if (!action->isSeparator()) {
            texts << action->text();
        }
    }
    return texts;
}

// One message of a catalogue (translations/velmora_<language>.ts).
struct CatalogueMessage {
    QString Context;
    QString Source;
    QString Translation;
    // Stays true if no translation element follows the source; such a message is then caught by
    // its empty Translation.
    bool Finished = true;
};

// The text of the current element, with lupdate's <byte value="xd"/> read as the CR it stands for.
QString ElementText(QXmlStreamReader& xml) {
    QString text;
    // Expects the reader on the element's start tag and leaves it on the end tag. The end of a
    // nested byte element is passed over, so the text behind it still belongs to the result.
    while (xml.readNext() != QXmlStreamReader::EndElement || xml.name() == QLatin1String("byte")) {
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("byte")) {
            text += QChar(xml.attributes().value(QLatin1String("value")).toUInt(nullptr, 16));
        } else if (xml.hasError()) {
            break;
        }
    }
    return text;
}

// Reads in one forward pass and relies on the order inside the file: a context's name comes before
// its messages, and a source before its translation. The name is kept for the messages that
// follow, a source opens a new message, and a translation fills in the latest one. A file that
// cannot be opened gives an empty list.
std::vector<CatalogueMessage> ReadCatalogue(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    std::vector<CatalogueMessage> messages;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QLatin1String("name")) {
            context = ElementText(xml);
        } else if (xml.name() == QLatin1String("source")) {
            messages.push_back({context, ElementText(xml), {}, true});
        } else if (xml.name() == QLatin1String("translation") && !messages.empty()) {
            // The type attribute marks a translation that is not in force, such as "unfinished" or
            // "vanished"; a finished one has none. It must be read first, because ElementText
            // moves the reader off the start tag.
            messages.back().Finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            messages.back().Translation = ElementText(xml);
        }
    }
    // A parse error discards what was read so far, so that half a catalogue cannot pass for a
    // whole one.
    return xml.hasError() ? std::vector<CatalogueMessage>{} : messages;
}

// Sorted, because a translation may reorder its placeholders: "%1 of %2" and "%2 von %1" give the
// same list. Repeats are kept, so dropping one of two is noticed. One digit is matched, so "%10"
// counts as "%1".
QStringList Placeholders(const QString& text) {
    QStringList found;
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    for (auto match = placeholder.globalMatch(text); match.hasNext();) {
        found << match.next().captured();
    }
    found.sort();
    return found;
}

} // namespace

// Qt Test calls init and cleanup around each data row, so each language starts with its own
// directory and without the previous translators. A test installs its language before calling
// Start, since the forms are to be built in it.
class TranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cataloguesTranslateTheProgramAndQt_data();
    void cataloguesTranslateTheProgramAndQt();
    void aLanguageWithoutCatalogueKeepsEnglish();
    void cataloguesAreComplete_data();
    void cataloguesAreComplete();
    void textsFitTheirControls_data();
    void textsFitTheirControls();

private:
    void Start();

    std::unique_ptr<QTemporaryDir> Config;
    std::unique_ptr<ApplicationForms> Forms;
    // The fake tray services record into this vector. It is declared after Forms and so destroyed
    // before them, which is why cleanup closes the application first.
    std::vector<test::ServiceCall> TrayCalls;
};

void TranslationsTest::init() {
    Config = std::make_unique<QTemporaryDir>();
    QVERIFY(Config->isValid());
    // Points the configuration at the new, empty directory, so the user's own settings neither
    // affect the run nor are changed by it. It must be set before Start.
    qputenv("XDG_CONFIG_HOME", Config->path().toLocal8Bit());
    TrayCalls.clear();
    platform::SetStatusIconServiceFactory([this] { return std::make_unique<test::FakeStatusIconService>(TrayCalls); });
    // An error the program reports fails the test. QFAIL returns from the lambda alone, so the
    // test function itself runs on.
    platform::SetErrorSink([](const std::string&, const std::string& text) { QFAIL(text.c_str()); });
}

void TranslationsTest::cleanup() {
    // The application closes while the error sink and the fake tray factory are still installed,
    // so errors during closing count and no real tray icon is asked for. Both hooks are taken out
    // last.
    test::CloseApplication(Forms);
    RemoveTranslators();
    platform::SetErrorSink(nullptr);
    platform::SetStatusIconServiceFactory({});
}

// The program with one clock, its forms made in the language installed.
void TranslationsTest::Start() {
    // QFile does not create missing directories, so the folder has to exist before the file is
    // opened.
    QVERIFY(QDir().mkpath(Config->path() + QStringLiteral("/velmora")));
    QFile file(Config->path() + QStringLiteral("/velmora/registry.reg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(test::ClockSetFile({test::LondonClock()}, false)));
    // Closing writes out the buffered data before StartApplication reads the file.
    file.close();
    Forms = StartApplication([](int) {});
    // Shows that the clock set was read, and gives the tests the non-empty list that their
    // constFirst() calls require.
    QCOMPARE(Forms->MainForm->ClockList().size(), 1);
}

void TranslationsTest::cataloguesTranslateTheProgramAndQt_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("newItem"); // the clock menu's New
    QTest::addColumn<QString>("hint");    // the macro help's first line
    QTest::addColumn<QString>("ctrlN");   // Qt's name of the key
    QTest::addColumn<QString>("cancel");  // Qt's standard button
    QTest::addRow("German") << "de_DE"
                            << "&Neu"
                            << "Verfügbare Makros:"
                            << "Strg+N"
                            << "Abbrechen";
    // The hint has a no-break space before its colon, so a plain space in the catalogue would
    // fail. "Ctrl+N" is the same as in English; for French it is the Cancel button that proves
    // Qt's own catalogue.
    QTest::addRow("French") << "fr_FR"
                            << "&Nouveau"
                            << "Macros disponibles\u00a0:"
                            << "Ctrl+N"
                            << "Annuler";
}

void TranslationsTest::cataloguesTranslateTheProgramAndQt() {
    QFETCH(QString, language);
    const TranslationsLoaded loaded = InstallTranslations(*qApp, QLocale(language));
    QVERIFY(loaded.Program);
    QVERIFY(loaded.Qt);

    QFETCH(QString, newItem);
    // The context has to match the catalogue's, namespace included; otherwise translate() returns
    // the English source and the comparison fails.
    QCOMPARE(QCoreApplication::translate("velmora::TClockForm", "&New"), newItem);
    QFETCH(QString, hint);
    // The help text is one message in the catalogue, so it is translated whole and then split for
    // its first line.
    QCOMPARE(
        QCoreApplication::translate("velmora::MacroHelp", MacroHelpText).split(QStringLiteral("\r\n")).constFirst(),
        hint);
    QFETCH(QString, ctrlN);
    QCOMPARE(QKeySequence(Qt::CTRL | Qt::Key_N).toString(QKeySequence::NativeText), ctrlN);
    QFETCH(QString, cancel);
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), cancel);

    // The forms made now show the language.
    Start();
    QCOMPARE(Forms->MainForm->ClockList().constFirst()->PopupMenu->actions().constFirst()->text(), newItem);
}

void TranslationsTest::aLanguageWithoutCatalogueKeepsEnglish() {
    const TranslationsLoaded loaded = InstallTranslations(*qApp, QLocale(QLocale::Esperanto));
    // The Qt part of the result is not asserted; the test is about the program's own texts falling
    // back to their source.
    QVERIFY(!loaded.Program);
    QCOMPARE(QCoreApplication::translate("velmora::TClockForm", "&New"), QStringLiteral("&New"));
    Start();
    QCOMPARE(Forms->MainForm->ClockList().constFirst()->PopupMenu->actions().constFirst()->text(),
             QStringLiteral("&New"));
}

void TranslationsTest::cataloguesAreComplete_data() {
    QTest::addColumn<QString>("catalogue");
    QTest::addRow("German") << QStringLiteral(VELMORA_TRANSLATIONS_DIR "/velmora_de.ts");
    QTest::addRow("French") << QStringLiteral(VELMORA_TRANSLATIONS_DIR "/velmora_fr.ts");
}

// Every text has a finished translation that keeps the placeholders, the access key's mark and
// the line breaks of its source, and every caption macro it names.
void TranslationsTest::cataloguesAreComplete() {
    QFETCH(QString, catalogue);
    const std::vector<CatalogueMessage> messages = ReadCatalogue(catalogue);
    // An unreadable file gives an empty list, and the loop below would then pass without checking
    // anything.
    QVERIFY2(messages.size() > 60, qPrintable(catalogue));
    for (const CatalogueMessage& message : messages) {
        const QString where = message.Context + QStringLiteral(": ") + message.Source;
        QVERIFY2(message.Finished && !message.Translation.isEmpty(), qPrintable(where));
        QCOMPARE(Placeholders(message.Translation), Placeholders(message.Source));
        // Both texts must have an access key or both must lack one. The letter itself may differ
        // between languages.
        QVERIFY2(AccessKey(message.Translation).isNull() == AccessKey(message.Source).isNull(), qPrintable(where));
        QVERIFY2(message.Translation.count(QLatin1Char('\n')) == message.Source.count(QLatin1Char('\n')),
                 qPrintable(where));
        QVERIFY2(message.Translation.count(QLatin1Char('\r')) == message.Source.count(QLatin1Char('\r')),
                 qPrintable(where));
        // The macro names stay as the caption template reads them.
        static const QRegularExpression macro(QStringLiteral("\\$[A-Z]+"));
        QStringList sourceMacros;
        QStringList translatedMacros;
        for (auto m = macro.globalMatch(message.Source); m.hasNext();) {
            sourceMacros << m.next().captured();
        }
        for (auto m = macro.globalMatch(message.Translation); m.hasNext();) {
            translatedMacros << m.next().captured();
        }
        // Unlike the placeholders these lists are not sorted, so a translation must name the
        // macros in the order of its source and just as often.
        QCOMPARE(translatedMacros, sourceMacros);
    }
}

void TranslationsTest::textsFitTheirControls_data() {
    QTest::addColumn<QString>("language");
    QTest::addRow("English") << "C";
    QTest::addRow("German") << "de_DE";
    QTest::addRow("French") << "fr_FR";
}

void TranslationsTest::textsFitTheirControls() {
    QFETCH(QString, language);
    InstallTranslations(*qApp, QLocale(language));
    Start();

    const std::vector<Misfit> dialog = MisfitsOf(*Forms->ConfigForm);
    QVERIFY2(dialog.empty(), qPrintable(QStringLiteral("Configure dialog:") + Describe(dialog)));
    QStringList dialogTexts;
    // Labels, buttons and page titles go into one list because their access keys compete within
    // the same window. Controls on different pages may not share a key either.
    for (const QLabel* label : Forms->ConfigForm->findChildren<QLabel*>()) {
        dialogTexts << label->text();
    }
    for (const QAbstractButton* button : Forms->ConfigForm->findChildren<QAbstractButton*>()) {
        dialogTexts << button->text();
    }
    const QTabWidget* pages = Forms->ConfigForm->findChild<QTabWidget*>();
    for (int i = 0; i < pages->count(); ++i) {
        dialogTexts << pages->tabText(i);
    }
    QVERIFY2(RepeatedAccessKeys(dialogTexts).isEmpty(), qPrintable(RepeatedAccessKeys(dialogTexts)));

    const std::vector<Misfit> about = MisfitsOf(*Forms->AboutForm);
    QVERIFY2(about.empty(), qPrintable(QStringLiteral("About box:") + Describe(about)));
    const QPlainTextEdit* memo = Forms->AboutForm->Memo1();
    // The text box fills its panel (laid out when the box is first shown) and keeps a margin inside.
    const int memoRoom = Forms->AboutForm->Panel1()->width() - 2 * static_cast<int>(memo->document()->documentMargin());
    for (const QString& line : memo->toPlainText().split(QLatin1Char('\n'))) {
        QVERIFY2(memo->fontMetrics().horizontalAdvance(line) <= memoRoom, qPrintable(line));
    }

    // Menus take the width their texts need; their access keys must still lead to one item each.
    for (const QMenu* menu : {Forms->MainForm->PopupMenu, Forms->MainForm->ClockList().constFirst()->PopupMenu}) {
        const QStringList texts = ActionTexts(*menu);
        // An item without a text would give the user an empty row, and RepeatedAccessKeys would
        // pass over it unnoticed.
        QVERIFY(!texts.contains(QString()));
        QVERIFY2(RepeatedAccessKeys(texts).isEmpty(), qPrintable(RepeatedAccessKeys(texts)));
    }
}

// One application object serves all the tests, so a translator left on it would still be active in
// the next row.
QTEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
