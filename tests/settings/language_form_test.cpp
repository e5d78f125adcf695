#include "settings/language_form.h"

#include "platform/paths.h"
#include "platform/pointer.h"
#include "settings/app_state.h"
#include "support/scripted_dialogs.h"
#include "support/temp_current_dir.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

class LanguageWindow : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
    }
    void TearDown() override {
        delete w.data();
        resetAppState();
        paths::setDataDir(QString());
    }
    // Opens a fresh window as the command does, counting the applications of the language and
    // the words stored when it happened.
    language_form* open() {
        w = new language_form([this] {
            ++applied;
            wordsWhenApplied = appState().custom_note_names;
        });
        w->showForm();
        return w;
    }
    static std::array<bool, 3> enabledColumns(const language_form* f) {
        std::array<bool, 3> columns{};
        for (int i = 0; i < 8; ++i) {
            // Every row of a column shares its state.
            EXPECT_EQ(f->english_Label[i]->isEnabled(), f->english_Label[0]->isEnabled()) << i;
            EXPECT_EQ(f->french_Label[i]->isEnabled(), f->french_Label[0]->isEnabled()) << i;
            EXPECT_EQ(f->other_Label[i]->isEnabled(), f->other_Label[0]->isEnabled()) << i;
        }
        columns = {f->english_Label[0]->isEnabled(), f->french_Label[0]->isEnabled(),
                   f->other_Label[0]->isEnabled()};
        return columns;
    }

    test::TempCurrentDir dir;
    QPointer<language_form> w;
    int applied = 0;
    std::array<QString, 8> wordsWhenApplied;
};

TEST_F(LanguageWindow, OpensWithTheStoredLanguageEnabledAndTheOthersGreyed) {
    const std::array<std::array<bool, 3>, 3> expected{
        {{true, false, false}, {false, true, false}, {false, false, true}}};
    for (int language = 0; language < 3; ++language) {
        SCOPED_TRACE(language);
        appState().note_name_language = std::int16_t(language);
        language_form* f = open();
        EXPECT_TRUE(f->language_Option[language]->isChecked());
        EXPECT_EQ(enabledColumns(f), expected[language]);
        EXPECT_EQ(f->caption(), QStringLiteral("Note Name Language Option"));
        delete f;
    }
}

TEST_F(LanguageWindow, ShowsTheWordsOfEachColumnAndTheExplanation) {
    appState().custom_note_names = {"un", "deu", "tro", "qua", "cin", "sis", "set", "mid"};
    language_form* f = open();
    const QStringList french{"La", "Si", "Do", QStringLiteral("Ré"), "Mi", "Fa", "Sol", "CDo"};
    const QStringList english{"A", "B", "C", "D", "E", "F", "G", "MC"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(f->english_Label[i]->text(), english[i]);
        EXPECT_EQ(f->french_Label[i]->text(), french[i]);
        EXPECT_EQ(f->other_Label[i]->text(), appState().custom_note_names[i]);
    }
    EXPECT_EQ(f->Label1->text(),
              QStringLiteral("This option allows you to specify a language for \"Note Names\". "
                             "Please note that it does not convert text to the specified "
                             "language."));
    EXPECT_EQ(f->Label2->text(), QStringLiteral("      Middle C Identification     "));
    // The middle-C row stands apart from the seven note rows, the French one a little to the left.
    EXPECT_EQ(f->placement(f->french_Label[6]), QRectF(2040, 2760, 975, 285));
    EXPECT_EQ(f->placement(f->french_Label[7]).topLeft(), QPointF(1920, 3600));
    EXPECT_EQ(f->placement(f->other_Label[7]).topLeft(), QPointF(3480, 3600));
    EXPECT_FALSE(f->Image1->pixmap().isNull());
    EXPECT_EQ(f->Image1->pixmap().toImage(),
              QPixmap::fromImage(loadPicture(QStringLiteral("icons/but2_15.png"))).toImage());
}

TEST_F(LanguageWindow, ChoosingAColumnStoresTheLanguageAndEnablesOnlyIt) {
    language_form* f = open();
    f->language_Option[2]->click();
    EXPECT_EQ(appState().note_name_language, 2);
    EXPECT_EQ(enabledColumns(f), (std::array<bool, 3>{false, false, true}));
    f->language_Option[1]->click();
    EXPECT_EQ(appState().note_name_language, 1);
    EXPECT_EQ(enabledColumns(f), (std::array<bool, 3>{false, true, false}));
    EXPECT_FALSE(f->language_Option[2]->isChecked());
}

TEST_F(LanguageWindow, OkStoresTheWordsTrimmedThenAppliesTheLanguage) {
    appState().note_name_language = 2;
    language_form* f = open();
    f->other_Label[0]->setText(QStringLiteral(" la"));
    f->other_Label[3]->setText(QStringLiteral("re "));
    f->other_Label[7]->setText(QStringLiteral(" X "));
    f->Command1->click();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(wordsWhenApplied[0], QStringLiteral("la"));
    EXPECT_EQ(wordsWhenApplied[3], QStringLiteral("re"));
    EXPECT_EQ(wordsWhenApplied[7], QStringLiteral("X"));
    EXPECT_EQ(wordsWhenApplied[1], QStringLiteral("B"));
    EXPECT_EQ(appState().custom_note_names, wordsWhenApplied);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull()) << "the window is made afresh for each use";
}

TEST_F(LanguageWindow, ClosingTheWindowStoresAndAppliesLikeOk) {
    language_form* f = open();
    f->language_Option[2]->click();
    const std::array<QString, 8> words{"un", "deu", "tro", "qua", "cin", "sis", "set", "mid"};
    for (int i = 0; i < 8; ++i)
        f->other_Label[i]->setText(words[std::size_t(i)]);
    f->close();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(appState().note_name_language, 2);
    EXPECT_EQ(appState().custom_note_names, words);
}

// Empty words would leave the drills with blank answer buttons: OK and the close box are refused
// with a message naming the empty box, until it is filled or another language is chosen.
TEST_F(LanguageWindow, AnEmptyOrBlankBoxOfOwnWordsRefusesOkAndSaysWhich) {
    test::ScriptedDialogs dialogs;
    appState().custom_note_names = {"un", "deu", "tro", "qua", "cin", "sis", "set", "mid"};
    language_form* f = open();
    f->language_Option[2]->click();
    struct Case {
        int row;
        const char* text;
        const char* named;
    };
    for (const Case& c : {Case{3, "", "box for D is"}, Case{6, "   ", "box for G is"},
                          Case{7, "", "box for middle C is"}}) {
        SCOPED_TRACE(c.row);
        const QString before = f->other_Label[c.row]->text();
        f->other_Label[c.row]->setText(QString::fromLatin1(c.text));
        const std::size_t shown = dialogs.messages().size();
        f->Command1->click();
        f->close();
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(applied, 0);
        ASSERT_EQ(dialogs.messages().size(), shown + 2);
        EXPECT_TRUE(dialogs.messages().back().text.contains(QLatin1String(c.named)))
            << dialogs.messages().back().text.toStdString();
        f->other_Label[c.row]->setText(before);
    }
    EXPECT_EQ(firstMissingNoteWord({"a", "b", "c", "d", "e", "f", "g", "h"}), -1);

    // Another language needs none of the boxes.
    f->other_Label[0]->clear();
    f->language_Option[0]->click();
    f->Command1->click();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(appState().note_name_language, 0);
}

TEST_F(LanguageWindow, TheBoxesRefuseWhatTheSettingsFileCannotKeep) {
    appState().note_name_language = 2;
    language_form* f = open();
    QLineEdit* box = f->other_Label[4];
    box->clear();
    QTest::keyClicks(box, QStringLiteral("a,b\"cde"));
    EXPECT_EQ(box->text(), QStringLiteral("abc"));

    struct Case {
        const char* word;
        bool acceptable;
    };
    for (const Case& c :
         {Case{"", true}, Case{"Sol", true}, Case{"Sola", false}, Case{"a,", false}, Case{"\"", false}}) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(isAcceptableNoteWord(QString::fromLatin1(c.word)), c.acceptable);
    }
}

TEST_F(LanguageWindow, ActivationRestoresTheNormalPointer) {
    show_busy_pointer();
    open();
    EXPECT_FALSE(pointerIsBusy());
}

} // namespace
} // namespace tonmarra
