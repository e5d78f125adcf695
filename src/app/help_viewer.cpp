#include "app/help_viewer.h"

#include "platform/paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tonmarra {

namespace {

const QString kProgramHome = QStringLiteral("index.html");
const QString kTermsHome = QStringLiteral("terms.html");

QPointer<HelpViewer>& slot(HelpKind kind) {
    static QPointer<HelpViewer> program;
    static QPointer<HelpViewer> terms;
    return kind == HelpKind::Program ? program : terms;
}

// The bytes of a help page, or empty when it is not a plain file or is larger than any page.
QByteArray readPage(const QString& path) {
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) return {};
    return f.read(kMaxHelpPageBytes + 1);
}

QString readText(const QString& path) {
    const QByteArray bytes = readPage(path);
    return helpPageProblem(bytes).isEmpty() ? QString::fromUtf8(bytes) : QString();
}

// Every page the browser opens, by a link or from the contents, is checked before it is laid out.
class CheckedBrowser final : public QTextBrowser {
public:
    QVariant loadResource(int type, const QUrl& name) override {
        if (type != QTextDocument::HtmlResource || !name.isLocalFile())
            return QTextBrowser::loadResource(type, name);
        const QByteArray bytes = readPage(name.toLocalFile());
        const QString problem = helpPageProblem(bytes);
        if (problem.isEmpty()) return QString::fromUtf8(bytes);
        return QCoreApplication::translate("HelpViewer",
                                           "<h2>This help page cannot be shown</h2><p>The help page <b>%1</b> "
                                           "%2. Installing Tonmarra again puts it back. Press <b>Home</b> to go "
                                           "back to the first page.</p>")
            .arg(QFileInfo(name.toLocalFile()).fileName().toHtmlEscaped(), problem.toHtmlEscaped());
    }
};

// Elements whose end tag a page may leave out; everything else left open nests.
bool closesItself(QStringView tag) {
    static const QStringList names{QStringLiteral("p"),   QStringLiteral("li"), QStringLiteral("dt"),
                                   QStringLiteral("dd"),  QStringLiteral("tr"), QStringLiteral("td"),
                                   QStringLiteral("th"),  QStringLiteral("br"), QStringLiteral("hr"),
                                   QStringLiteral("img"), QStringLiteral("meta"), QStringLiteral("link"),
                                   QStringLiteral("input"), QStringLiteral("option"), QStringLiteral("col"),
                                   QStringLiteral("area"), QStringLiteral("base"), QStringLiteral("wbr"),
                                   QStringLiteral("source")};
    for (const QString& n : names)
        if (tag.compare(n, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString plainText(const QString& html) {
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

// Lower case without accents, so "tres" finds "très" and "Ré" matches "re".
QString folded(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing) out.append(c);
    return out.toCaseFolded();
}

// The file part of a help link ("scales.html#fingering" -> "scales.html").
QString pageOf(const QUrl& url) {
    return QFileInfo(url.path()).fileName();
}

} // namespace

QString helpPageProblem(const QByteArray& bytes) {
    if (bytes.size() > kMaxHelpPageBytes) return QStringLiteral("is too large");
    if (bytes.contains('\0')) return QStringLiteral("is not text");
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError()) return QStringLiteral("is not text");
    // Laying out elements nested thousands deep takes the text engine minutes.
    constexpr int kMaxDepth = 256;
    int depth = 0;
    for (qsizetype at = text.indexOf(u'<'); at >= 0; at = text.indexOf(u'<', at + 1)) {
        qsizetype i = at + 1;
        const bool closing = i < text.size() && text[i] == u'/';
        if (closing) ++i;
        const qsizetype start = i;
        while (i < text.size() && (text[i].isLetterOrNumber() || text[i] == u'-'))
            ++i;
        if (i == start) continue; // a comment, a declaration or a lone "<"
        const QStringView tag = QStringView(text).mid(start, i - start);
        if (closesItself(tag)) continue;
        const qsizetype end = text.indexOf(u'>', i);
        const bool empty = end > 0 && text[end - 1] == u'/';
        if (closing)
            depth = std::max(0, depth - 1);
        else if (!empty && ++depth > kMaxDepth)
            return QStringLiteral("is damaged");
    }
    return {};
}


QString helpViewerTitle(HelpKind kind) {
    return kind == HelpKind::Program ? QStringLiteral("A Tonmarra Help")
                                     : QStringLiteral("A Tonmarra Terms Help");
}

std::vector<GlossaryEntry> parseGlossary(const QString& html) {
    static const QRegularExpression pair(
        QStringLiteral(R"re(<dt\b[^>]*\bid\s*=\s*"([^"]+)"[^>]*>(.*?)</dt>\s*<dd\b[^>]*>(.*?)</dd>)re"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    std::vector<GlossaryEntry> entries;
    auto it = pair.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        GlossaryEntry e{m.captured(1), plainText(m.captured(2)), plainText(m.captured(3))};
        if (!e.term.isEmpty()) entries.push_back(std::move(e));
    }
    return entries;
}

std::vector<int> searchGlossary(const std::vector<GlossaryEntry>& glossary, const QString& query) {
    const QString q = folded(query.simplified());
    std::vector<int> starts, inTerm, inDefinition;
    for (int i = 0; i < static_cast<int>(glossary.size()); ++i) {
        const QString term = folded(glossary[i].term);
        if (q.isEmpty() || term.startsWith(q))
            starts.push_back(i);
        else if (term.contains(q))
            inTerm.push_back(i);
        else if (folded(glossary[i].definition).contains(q))
            inDefinition.push_back(i);
    }
    starts.insert(starts.end(), inTerm.begin(), inTerm.end());
    starts.insert(starts.end(), inDefinition.begin(), inDefinition.end());
    return starts;
}

std::vector<ContentsItem> parseContents(const QString& html) {
    static const QRegularExpression item(
        QStringLiteral(R"re(<h2\b[^>]*>(.*?)</h2>|<a\b[^>]*\bhref\s*=\s*"([^"]+)"[^>]*>(.*?)</a>)re"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    std::vector<ContentsItem> items;
    auto it = item.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.capturedLength(1) > 0) {
            items.push_back({plainText(m.captured(1)), QString()});
            continue;
        }
        const QString target = m.captured(2);
        // Only pages of the book belong in the contents; outside addresses open elsewhere.
        if (target.contains(QLatin1Char(':')) || target.startsWith(QLatin1Char('#'))) continue;
        items.push_back({plainText(m.captured(3)), target});
    }
    return items;
}

HelpViewer::HelpViewer(HelpKind kind, QWidget* parent) : QWidget(parent, Qt::Window), kind_(kind) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(helpViewerTitle(kind));
    resize(920, 640);

    browser_ = new CheckedBrowser;
    browser_->setOpenExternalLinks(true);
    browser_->setOpenLinks(true);

    back_ = new QPushButton(tr("&Back"));
    forward_ = new QPushButton(tr("&Forward"));
    homeButton_ = new QPushButton(tr("&Home"));
    back_->setToolTip(tr("Go back to the page you saw before (Alt+Left)"));
    forward_->setToolTip(tr("Go forward again (Alt+Right)"));
    homeButton_->setToolTip(tr("Go to the first page"));
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(homeButton_, &QPushButton::clicked, this, [this] { showPage(home_); });
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpViewer::syncContents);
    new QShortcut(QKeySequence::Back, this, browser_, &QTextBrowser::backward);
    new QShortcut(QKeySequence::Forward, this, browser_, &QTextBrowser::forward);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addWidget(homeButton_);
    buttons->addStretch(1);

    auto* pane = new QWidget;
    auto* paneLayout = new QVBoxLayout(pane);
    paneLayout->setContentsMargins(0, 0, 0, 0);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(pane);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 660});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);

    home_ = kind == HelpKind::Program ? kProgramHome : kTermsHome;
    const QString homePath = paths::findData(QStringLiteral("help/") + home_);
    found_ = !homePath.isEmpty();
    if (found_) browser_->setSearchPaths({QFileInfo(homePath).absolutePath()});

    if (kind == HelpKind::Program)
        buildProgramPane();
    else
        buildTermsPane();
    if (kind == HelpKind::Program) {
        paneLayout->addWidget(contents_);
    } else {
        auto* label = new QLabel(tr("&Search:"));
        label->setBuddy(search_);
        auto* row = new QHBoxLayout;
        row->addWidget(label);
        row->addWidget(search_, 1);
        paneLayout->addLayout(row);
        paneLayout->addWidget(matches_);
        paneLayout->addWidget(terms_, 1);
    }

    if (found_)
        showPage(home_);
    else
        showMissing();
}

HelpViewer::~HelpViewer() {
    if (slot(kind_) == this) slot(kind_) = nullptr;
}

void HelpViewer::buildProgramPane() {
    contents_ = new QTreeWidget;
    contents_->setHeaderHidden(true);
    contents_->setRootIsDecorated(true);
    if (found_) {
        QTreeWidgetItem* section = nullptr;
        const QString index = readText(paths::findData(QStringLiteral("help/") + kProgramHome));
        for (const ContentsItem& c : parseContents(index)) {
            if (c.target.isEmpty()) {
                section = new QTreeWidgetItem(contents_, {c.title});
                QFont bold = section->font(0);
                bold.setBold(true);
                section->setFont(0, bold);
                section->setFlags(Qt::ItemIsEnabled);
                section->setExpanded(true);
                continue;
            }
            auto* item =
                section ? new QTreeWidgetItem(section, {c.title}) : new QTreeWidgetItem(contents_, {c.title});
            item->setData(0, Qt::UserRole, c.target);
        }
        contents_->expandAll();
    }
    connect(contents_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const QString target = item->data(0, Qt::UserRole).toString();
        if (!target.isEmpty()) showPage(target);
    });
    connect(contents_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const QString target = item->data(0, Qt::UserRole).toString();
        if (!target.isEmpty()) showPage(target);
    });
}

void HelpViewer::buildTermsPane() {
    search_ = new QLineEdit;
    search_->setClearButtonEnabled(true);
    search_->setPlaceholderText(tr("Type a word, e.g. allegro"));
    matches_ = new QLabel;
    terms_ = new QListWidget;
    if (found_) glossary_ = parseGlossary(readText(paths::findData(QStringLiteral("help/") + kTermsHome)));
    connect(search_, &QLineEdit::textChanged, this, &HelpViewer::search);
    connect(search_, &QLineEdit::returnPressed, this, [this] {
        if (terms_->count() == 0) return;
        terms_->setCurrentRow(0);
        showTerm(terms_->item(0)->data(Qt::UserRole).toString());
    });
    connect(terms_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showTerm(item->data(Qt::UserRole).toString()); });
    connect(terms_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showTerm(item->data(Qt::UserRole).toString()); });
    search_->installEventFilter(this);
    search(QString());
}

bool HelpViewer::eventFilter(QObject* watched, QEvent* event) {
    // The down arrow leaves the search box for the list of results, as in the help viewers of old.
    if (watched == search_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && terms_->count() > 0) {
        terms_->setFocus();
        if (terms_->currentRow() < 0) terms_->setCurrentRow(0);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void HelpViewer::search(const QString& text) {
    if (!terms_) return;
    terms_->clear();
    for (const int i : searchGlossary(glossary_, text)) {
        auto* item = new QListWidgetItem(glossary_[i].term, terms_);
        item->setData(Qt::UserRole, glossary_[i].id);
        item->setToolTip(glossary_[i].definition);
    }
    const int n = terms_->count();
    if (glossary_.empty())
        matches_->setText(tr("No terms could be loaded."));
    else if (text.trimmed().isEmpty())
        matches_->setText(tr("%1 terms").arg(n));
    else if (n == 0)
        matches_->setText(tr("Nothing found. Try a shorter word."));
    else
        matches_->setText(n == 1 ? tr("1 match") : tr("%1 matches").arg(n));
}

void HelpViewer::showPage(const QString& page) {
    if (!found_) return;
    const QString file = page.section(QLatin1Char('#'), 0, 0);
    const QString anchor = page.section(QLatin1Char('#'), 1);
    const QString path = paths::findData(QStringLiteral("help/") + file);
    if (path.isEmpty()) {
        browser_->setHtml(
            tr("<h2>Page not found</h2><p>The help page <b>%1</b> is missing. Press <b>Home</b> to go back "
               "to the first page.</p>")
                .arg(file.toHtmlEscaped()));
        return;
    }
    QUrl url = QUrl::fromLocalFile(path);
    if (!anchor.isEmpty()) url.setFragment(anchor);
    browser_->setSource(url);
}

void HelpViewer::showTerm(const QString& id) {
    if (id.isEmpty()) return;
    showPage(home_ + QLatin1Char('#') + id);
    // The anchor alone leaves a term near the end of the page somewhere down the screen; selecting
    // its heading marks which one was chosen.
    const auto entry =
        std::find_if(glossary_.begin(), glossary_.end(), [&](const GlossaryEntry& e) { return e.id == id; });
    if (entry == glossary_.end()) return;
    for (QTextBlock b = browser_->document()->begin(); b.isValid(); b = b.next()) {
        if (b.text().simplified() != entry->term) continue;
        QTextCursor c(b);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        browser_->setTextCursor(c);
        break;
    }
}

void HelpViewer::focusSearch() {
    if (!search_) return;
    search_->setFocus(Qt::ShortcutFocusReason);
    search_->selectAll();
}

void HelpViewer::showMissing() {
    const QString folder = paths::dataDir() + QStringLiteral("/help");
    browser_->setHtml(
        tr("<h2>The help pages are missing</h2>"
           "<p>Tonmarra could not find its help pages (<b>%1</b>). They belong in the folder:</p>"
           "<p><tt>%2</tt></p>"
           "<p>Installing Tonmarra again puts them back. Everything else in the program works as usual.</p>")
            .arg(home_.toHtmlEscaped(), folder.toHtmlEscaped()));
    homeButton_->setEnabled(false);
}

void HelpViewer::syncContents(const QUrl& url) {
    if (!contents_) return;
    const QString page = pageOf(url);
    QTreeWidgetItemIterator it(contents_);
    for (; *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toString().section(QLatin1Char('#'), 0, 0) == page) {
            const QSignalBlocker block(contents_);
            contents_->setCurrentItem(*it);
            return;
        }
    }
    contents_->clearSelection();
}

void openHelpViewer(HelpKind kind) {
    QPointer<HelpViewer>& v = slot(kind);
    if (!v || !v->isVisible()) {
        if (v) v->close();
        v = new HelpViewer(kind);
        v->show();
    } else {
        v->setWindowState(v->windowState() & ~Qt::WindowMinimized);
        v->show();
    }
    v->raise();
    v->activateWindow();
    if (kind == HelpKind::Terms) v->focusSearch();
}

void closeHelpViewers() {
    for (const HelpKind kind : {HelpKind::Program, HelpKind::Terms}) {
        QPointer<HelpViewer>& v = slot(kind);
        if (!v) continue;
        HelpViewer* viewer = v;
        v = nullptr;
        viewer->close();
    }
}

bool helpViewerOpen(HelpKind kind) {
    const QPointer<HelpViewer>& v = slot(kind);
    return v && v->isVisible();
}

HelpViewer* helpViewer(HelpKind kind) {
    return helpViewerOpen(kind) ? slot(kind).data() : nullptr;
}

} // namespace tonmarra
