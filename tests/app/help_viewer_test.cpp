#include "app/help_viewer.h"
#include "platform/paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace tonmarra;

namespace {

const QString kHelpDir = QStringLiteral(TONMARRA_TEST_DATA_DIR "/help");

QString readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// Lower case without accents: the glossary's alphabetical order.
QString sortKey(const QString& term) {
    QString out;
    for (const QChar c : term.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing) out.append(c.toLower());
    return out;
}

int topLevelCount(const QString& title) {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title) ++n;
    return n;
}

class HelpViewerTest : public ::testing::Test {
protected:
    void SetUp() override { paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR)); }
    void TearDown() override {
        closeHelpViewers();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        paths::setDataDir(QString());
    }
};

TEST_F(HelpViewerTest, EachKindOpensOneWindowWithItsTitle) {
    for (const auto& [kind, title] : {std::pair{HelpKind::Program, QStringLiteral("A Tonmarra Help")},
                                      std::pair{HelpKind::Terms, QStringLiteral("A Tonmarra Terms Help")}}) {
        SCOPED_TRACE(title.toStdString());
        EXPECT_FALSE(helpViewerOpen(kind));
        openHelpViewer(kind);
        ASSERT_TRUE(helpViewerOpen(kind));
        HelpViewer* first = helpViewer(kind);
        EXPECT_EQ(first->windowTitle(), title);
        EXPECT_TRUE(first->isWindow());
        EXPECT_TRUE(first->contentFound());

        openHelpViewer(kind);
        EXPECT_EQ(helpViewer(kind), first) << "a second command brings the open viewer forward";
        EXPECT_EQ(topLevelCount(title), 1);
    }
}

TEST_F(HelpViewerTest, CloseHelpViewersClosesBothAndToleratesNone) {
    openHelpViewer(HelpKind::Program);
    openHelpViewer(HelpKind::Terms);
    closeHelpViewers();
    EXPECT_FALSE(helpViewerOpen(HelpKind::Program));
    EXPECT_FALSE(helpViewerOpen(HelpKind::Terms));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(topLevelCount(helpViewerTitle(HelpKind::Program)), 0);
    EXPECT_EQ(topLevelCount(helpViewerTitle(HelpKind::Terms)), 0);
    closeHelpViewers(); // nothing open: skipped silently
    openHelpViewer(HelpKind::Terms);
    EXPECT_TRUE(helpViewerOpen(HelpKind::Terms)) << "a closed viewer opens again";
}

TEST_F(HelpViewerTest, ViewerClosedByTheUserIsReopenedNotRaised) {
    openHelpViewer(HelpKind::Program);
    helpViewer(HelpKind::Program)->close();
    EXPECT_FALSE(helpViewerOpen(HelpKind::Program));
    openHelpViewer(HelpKind::Program);
    ASSERT_TRUE(helpViewerOpen(HelpKind::Program));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(topLevelCount(helpViewerTitle(HelpKind::Program)), 1);
}

TEST_F(HelpViewerTest, TermsViewerStartsInTheSearchBoxAndAltSReturnsThere) {
    openHelpViewer(HelpKind::Terms);
    HelpViewer* v = helpViewer(HelpKind::Terms);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->focusWidget(), v->searchBox());

    v->termList()->setFocus();
    QApplication::setActiveWindow(v);
    QTest::keyClick(v, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(v->focusWidget(), v->searchBox());
}

TEST_F(HelpViewerTest, TypingFiltersTermsAndChoosingOneShowsIt) {
    openHelpViewer(HelpKind::Terms);
    HelpViewer* v = helpViewer(HelpKind::Terms);
    ASSERT_NE(v, nullptr);
    const int all = v->termList()->count();
    EXPECT_GE(all, 150);

    for (const char* word : {"allegro", "fermata"}) {
        SCOPED_TRACE(word);
        v->searchBox()->clear();
        QTest::keyClicks(v->searchBox(), QString::fromLatin1(word));
        ASSERT_GT(v->termList()->count(), 0);
        EXPECT_LT(v->termList()->count(), all);
        EXPECT_EQ(v->termList()->item(0)->text().toLower(), QString::fromLatin1(word));

        QTest::keyClick(v->searchBox(), Qt::Key_Return);
        EXPECT_EQ(v->browser()->source().fileName(), QStringLiteral("terms.html"));
        EXPECT_EQ(v->browser()->source().fragment(), v->termList()->item(0)->data(Qt::UserRole).toString());
        EXPECT_EQ(v->browser()->textCursor().selectedText().toLower(), QString::fromLatin1(word));
    }
    EXPECT_GT(v->browser()->verticalScrollBar()->value(), 0) << "the page moves to the chosen term";
}

TEST_F(HelpViewerTest, ProgramHelpFollowsLinksAndGoesBack) {
    openHelpViewer(HelpKind::Program);
    HelpViewer* v = helpViewer(HelpKind::Program);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->browser()->source().fileName(), QStringLiteral("index.html"));
    v->showPage(QStringLiteral("note_game.html"));
    EXPECT_EQ(v->browser()->source().fileName(), QStringLiteral("note_game.html"));
    EXPECT_FALSE(v->browser()->toPlainText().isEmpty());
    v->browser()->backward();
    EXPECT_EQ(v->browser()->source().fileName(), QStringLiteral("index.html"));
}

TEST_F(HelpViewerTest, MissingHelpFilesShowAMessageInsteadOfFailing) {
    QTemporaryDir empty;
    paths::setDataDir(empty.path());
    for (const HelpKind kind : {HelpKind::Program, HelpKind::Terms}) {
        openHelpViewer(kind);
        HelpViewer* v = helpViewer(kind);
        ASSERT_NE(v, nullptr);
        EXPECT_FALSE(v->contentFound());
        EXPECT_TRUE(v->browser()->toPlainText().contains(QStringLiteral("missing")));
        v->showPage(QStringLiteral("index.html")); // harmless
    }
    HelpViewer* terms = helpViewer(HelpKind::Terms);
    QTest::keyClicks(terms->searchBox(), QStringLiteral("allegro"));
    EXPECT_EQ(terms->termList()->count(), 0);
}

namespace {
QByteArray nested(const char* tag, int depth) {
    QByteArray out = "<html><body>";
    for (int i = 0; i < depth; ++i)
        out += QByteArray("<") + tag + ">";
    return out + "deep</body></html>";
}
} // namespace

// A page that would take the layout engine minutes (elements left open thousands deep), a huge
// page, or one that is not text is refused; the pages as written (end tags of paragraphs and
// list items left out included) are not.
TEST(HelpPage, DamagedOrHugePagesAreRefused) {
    QByteArray openParagraphs = "<html><body>";
    for (int i = 0; i < 2000; ++i)
        openParagraphs += "<p>one<li>two<br>three";
    const struct {
        const char* what;
        QByteArray bytes;
        bool refused;
    } rows[] = {
        {"a plain page", "<html><body><h1>Notes</h1><p>A <b>note</b> <img src=\"x.png\"/></p></body></html>", false},
        {"paragraphs left open", openParagraphs, false},
        {"nested a little", nested("div", 50), false},
        {"50 000 unclosed tags", nested("div", 50000), true},
        {"unclosed inline tags", nested("b", 50000), true},
        {"over the size limit", QByteArray(kMaxHelpPageBytes + 1, ' '), true},
        {"a NUL byte", QByteArray("<p>a\0b</p>", 10), true},
        {"not UTF-8", "<p>\xff\xfe\xfd</p>", true},
    };
    for (const auto& r : rows)
        EXPECT_EQ(!helpPageProblem(r.bytes).isEmpty(), r.refused) << r.what;
}

// Every page shipped passes the check.
TEST(ShippedHelp, EveryPageIsAccepted) {
    for (const QFileInfo& page : QDir(kHelpDir).entryInfoList({QStringLiteral("*.html")}, QDir::Files)) {
        QFile f(page.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(helpPageProblem(f.readAll()), QString()) << page.fileName().toStdString();
    }
}

// A damaged page reached through the viewer shows a message in its place.
TEST_F(HelpViewerTest, ADamagedPageIsRefusedWithAMessage) {
    QTemporaryDir data;
    QDir().mkpath(data.filePath(QStringLiteral("help")));
    for (const char* name : {"index.html", "terms.html"}) {
        QFile f(data.filePath(QStringLiteral("help/") + QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body><p>Home</p></body></html>");
    }
    QFile bad(data.filePath(QStringLiteral("help/bad.html")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(nested("div", 50000));
    bad.close();
    paths::setDataDir(data.path());
    openHelpViewer(HelpKind::Program);
    HelpViewer* v = helpViewer(HelpKind::Program);
    ASSERT_NE(v, nullptr);
    v->showPage(QStringLiteral("bad.html"));
    EXPECT_TRUE(v->browser()->toPlainText().contains(QStringLiteral("cannot be shown")));
    EXPECT_FALSE(v->browser()->toPlainText().contains(QStringLiteral("deep")));
}

// --- the glossary and its search, on small fixtures -------------------------------------------

TEST(Glossary, ParsesTermsAndPlainDefinitions) {
    const QString html = QStringLiteral(
        "<dl><dt id=\"a-tempo\">A tempo</dt>\n<dd>Back to the <b>first</b> speed &amp; feel.</dd>"
        "<dt class=\"x\" id=\"tres\">Tr&egrave;s</dt><dd>Very.</dd>"
        "<dt>No anchor</dt><dd>Ignored, search could not jump to it.</dd></dl>");
    const auto g = parseGlossary(html);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].id, QStringLiteral("a-tempo"));
    EXPECT_EQ(g[0].term, QStringLiteral("A tempo"));
    EXPECT_EQ(g[0].definition, QStringLiteral("Back to the first speed & feel."));
    EXPECT_EQ(g[1].term, QString::fromUtf8("Très"));
}

TEST(Glossary, SearchRanksNameMatchesBeforeDefinitionMatches) {
    const std::vector<GlossaryEntry> g = {
        {"legato", "Legato", "Smooth and connected."},
        {"staccato", "Staccato", "Short and detached, the opposite of legato."},
        {"allegro", "Allegro", "Fast and lively."},
        {"allegretto", "Allegretto", "A little slower than allegro."},
        {"non-legato", "Non legato", "Neither smooth nor short."},
        {"tres", QString::fromUtf8("Très"), "Very."},
    };
    struct Case {
        const char* query;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"legato", {0, 4, 1}},                            // starts, contains, then the definition
        {"ALLEG", {2, 3}},                                // case ignored; no definition-only duplicates
        {"  allegro ", {2, 3}},                           // blanks ignored
        {"tres", {5}},                                    // accents ignored
        {"xylophone", {}},      {"", {0, 1, 2, 3, 4, 5}}, // empty lists everything in order
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(searchGlossary(g, QString::fromLatin1(c.query)), c.expected);
    }
}

TEST(Contents, ReadsSectionsAndPageLinksOnly) {
    const QString html = QStringLiteral(
        "<h1>Help</h1><h2>Drills</h2><ul><li><a href=\"sight_reading.html\">Sight <i>Read</i></a></li>"
        "<li><a href=\"#top\">top</a></li><li><a href=\"https://example.org\">web</a></li></ul>"
        "<h2>Games</h2><a href=\"note_game.html#score\">Note Game</a>");
    const auto items = parseContents(html);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].title, QStringLiteral("Drills"));
    EXPECT_TRUE(items[0].target.isEmpty());
    EXPECT_EQ(items[1].title, QStringLiteral("Sight Read"));
    EXPECT_EQ(items[1].target, QStringLiteral("sight_reading.html"));
    EXPECT_EQ(items[3].target, QStringLiteral("note_game.html#score"));
}

// --- the shipped help files -------------------------------------------------------------------

TEST(ShippedHelp, GlossaryHasAtLeast150UniqueAlphabeticalTerms) {
    const auto g = parseGlossary(readFile(kHelpDir + QStringLiteral("/terms.html")));
    ASSERT_GE(g.size(), 150u);
    QSet<QString> ids;
    for (size_t i = 0; i < g.size(); ++i) {
        SCOPED_TRACE(g[i].term.toStdString());
        EXPECT_FALSE(g[i].definition.isEmpty());
        EXPECT_FALSE(ids.contains(g[i].id)) << "duplicate anchor";
        ids.insert(g[i].id);
        if (i > 0) {
            EXPECT_LE(sortKey(g[i - 1].term).compare(sortKey(g[i].term)), 0)
                << "after " << g[i - 1].term.toStdString();
        }
    }
    for (const char* word : {"allegro", "fermata", "treble clef", "crescendo", "octave"}) {
        SCOPED_TRACE(word);
        const auto found = searchGlossary(g, QString::fromLatin1(word));
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(g[found[0]].term.toLower(), QString::fromLatin1(word));
    }
}

TEST(ShippedHelp, EveryLinkOfTheHelpPagesResolves) {
    const QDir dir(kHelpDir);
    const QStringList pages = dir.entryList({QStringLiteral("*.html"), QStringLiteral("*.htm")}, QDir::Files);
    ASSERT_TRUE(pages.contains(QStringLiteral("index.html")));
    ASSERT_TRUE(pages.contains(QStringLiteral("qorvi.htm")));
    static const QRegularExpression href(QStringLiteral(R"re((?:href|src)\s*=\s*"([^"]+)")re"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression anchor(QStringLiteral(R"re(\b(?:id|name)\s*=\s*"([^"]+)")re"));
    int links = 0;
    for (const QString& page : pages) {
        const QString text = readFile(dir.filePath(page));
        auto it = href.globalMatch(text);
        while (it.hasNext()) {
            const QString target = it.next().captured(1);
            if (target.startsWith(QStringLiteral("http")) || target.startsWith(QStringLiteral("mailto:")))
                continue;
            SCOPED_TRACE((page + QStringLiteral(" -> ") + target).toStdString());
            ++links;
            const QString file = target.section(QLatin1Char('#'), 0, 0);
            const QString frag = target.section(QLatin1Char('#'), 1);
            const QString targetPage = file.isEmpty() ? page : file;
            ASSERT_TRUE(QFileInfo::exists(dir.filePath(targetPage)));
            if (!frag.isEmpty()) {
                bool has = false;
                auto a = anchor.globalMatch(readFile(dir.filePath(targetPage)));
                while (a.hasNext() && !has)
                    has = a.next().captured(1) == frag;
                EXPECT_TRUE(has) << "no anchor " << frag.toStdString();
            }
        }
    }
    EXPECT_GT(links, 30);
}

TEST(ShippedHelp, IndexListsEveryProgramPage) {
    // A page nobody links to can never be reached from the contents pane.
    const QDir dir(kHelpDir);
    const auto contents = parseContents(readFile(dir.filePath(QStringLiteral("index.html"))));
    QSet<QString> listed;
    for (const ContentsItem& c : contents)
        listed.insert(c.target.section(QLatin1Char('#'), 0, 0));
    for (const QString& page : dir.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        if (page == QStringLiteral("index.html") || page == QStringLiteral("terms.html")) continue;
        EXPECT_TRUE(listed.contains(page)) << page.toStdString();
    }
}

} // namespace
