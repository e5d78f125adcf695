#pragma once
#include <QString>
#include <QUrl>
#include <QWidget>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextBrowser;
class QTreeWidget;

namespace tonmarra {

// The program's two help books. Each opens in its own top-level window, as the help files of
// old opened in a separate viewer; the frame finds them again by kind.
enum class HelpKind { Program, Terms };

// "A Tonmarra Help" and "A Tonmarra Terms Help".
QString helpViewerTitle(HelpKind kind);

// Opens the viewer of `kind`, or brings the open one to the front; the terms viewer starts with
// the focus in its search box.
void openHelpViewer(HelpKind kind);
// Closes whichever viewers are open (at the end of a session).
void closeHelpViewers();
bool helpViewerOpen(HelpKind kind);
// The open viewer of `kind`, or nullptr.
class HelpViewer;
HelpViewer* helpViewer(HelpKind kind);

// One entry of the musical terms glossary: the anchor of its <dt>, the term and its definition
// as plain text.
struct GlossaryEntry {
    QString id;
    QString term;
    QString definition;
};

// Reads the <dt id="…">term</dt><dd>definition</dd> pairs of the glossary page.
std::vector<GlossaryEntry> parseGlossary(const QString& html);

// Indexes of the entries that match `query`, best first: terms that begin with it, then terms
// that contain it, then entries whose definition contains it. Case and accents are ignored; an
// empty query matches every entry in glossary order.
std::vector<int> searchGlossary(const std::vector<GlossaryEntry>& glossary, const QString& query);

// One line of the contents pane of the program help: a section heading (empty target) or a
// page link.
struct ContentsItem {
    QString title;
    QString target;
};
// The headings (<h2>) and links of the index page, in order.
std::vector<ContentsItem> parseContents(const QString& html);

// Help pages larger than this are not shown (a real page is a few kilobytes).
inline constexpr qint64 kMaxHelpPageBytes = 1024 * 1024;
// Why a help page's bytes cannot be shown: too large, not UTF-8 text, or elements left open so
// deep that laying them out would take the program minutes. Empty when the page is fine.
QString helpPageProblem(const QByteArray& bytes);

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(HelpKind kind, QWidget* parent = nullptr);
    ~HelpViewer() override;

    HelpKind kind() const { return kind_; }
    // Whether the pages of this book were found in the data folder.
    bool contentFound() const { return found_; }

    QTextBrowser* browser() const { return browser_; }
    QLineEdit* searchBox() const { return search_; }
    QListWidget* termList() const { return terms_; }
    const std::vector<GlossaryEntry>& glossary() const { return glossary_; }

    // Shows a page (relative to the help folder, with an optional #anchor).
    void showPage(const QString& page);
    // The term of the glossary with the anchor `id`.
    void showTerm(const QString& id);
    // Fills the term list with the matches of `text` (the search box does this as the user types).
    void search(const QString& text);
    void focusSearch();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildProgramPane();
    void buildTermsPane();
    void showMissing();
    void syncContents(const QUrl& url);

    HelpKind kind_;
    bool found_ = false;
    QString home_;
    QTextBrowser* browser_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* forward_ = nullptr;
    QPushButton* homeButton_ = nullptr;
    QTreeWidget* contents_ = nullptr;
    QLineEdit* search_ = nullptr;
    QListWidget* terms_ = nullptr;
    QLabel* matches_ = nullptr;
    std::vector<GlossaryEntry> glossary_;
};

} // namespace tonmarra
