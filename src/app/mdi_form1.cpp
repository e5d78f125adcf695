#include "app/mdi_form1.h"

#include "app/command_map.h"
#include "app/panel_widgets.h"
#include "games/hall_of_fame.h"
#include "platform/form.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "settings/app_state.h"
#include "settings/user_log.h"
#include "sound/classics.h"
#include "sound/sound_player.h"

#include <QApplication>
#include <QComboBox>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QResizeEvent>
#include <cmath>

namespace tonmarra {

namespace {
MDIForm1* theFrame = nullptr;
// While a child is being shown the area reports its activation too early; it waits until then.
bool showingChild = false;

// Holds the window area and, above it, the icon panel; both fill the frame's inner area.
class FrameCentral : public QWidget {
public:
    using QWidget::QWidget;
    QWidget* under = nullptr;
    QWidget* over = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override {
        if (under) under->setGeometry(rect());
        if (over) over->setGeometry(rect());
        QWidget::resizeEvent(e);
    }
};

constexpr double kTwipsPerPixel = 15.0;

// A label with its own colours and a thin border, set through the palette (cheaper at start-up
// than style sheets).
void paintLabel(QLabel* label, const QColor& text, const QColor& back, bool bold, double pointSize) {
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Window, back);
    label->setPalette(p);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
    QFont f = label->font();
    f.setBold(bold);
    if (pointSize > 0) f.setPointSizeF(pointSize);
    label->setFont(f);
}
int px(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

QFont scaledFont(QFont font, double scale) {
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    else
        font.setPixelSize(static_cast<int>(std::lround(font.pixelSize() * scale)));
    return font;
}
} // namespace

MDIForm1* MDIForm1::instance() { return theFrame; }

MDIForm1::MDIForm1() {
    theFrame = this;
    setShell(this);
    endProgram = [] { QCoreApplication::exit(0); };
    setWindowTitle(QStringLiteral("A Tonmarra "));

    auto* central = new FrameCentral(this);
    mdi_ = new QMdiArea(central);
    mdi_->setBackground(QColor(0xC0, 0xC0, 0xC0));
    mdi_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, false);
    Picture1 = new QWidget(central);
    Picture1->setAutoFillBackground(true);
    QPalette pal = Picture1->palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    Picture1->setPalette(pal);
    Picture1->hide();
    central->under = mdi_;
    central->over = Picture1;
    setCentralWidget(central);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &MDIForm1::onSubWindowActivated);

    buildMenus();
    buildPanel();

    Timer1.setInterval(1);
    connect(&Timer1, &QTimer::timeout, this, &MDIForm1::onTimer1);
    Timer1.start();
    Timer2.setInterval(1);
    connect(&Timer2, &QTimer::timeout, this, [this] {
        Timer2.stop();
        show_normal_pointer();
    });
    song_title.setInterval(60000);
    song_title.start();
    // Changes reach the disk within seconds, so a session that never ends properly (a power
    // cut, a killed process) loses no setting and no score.
    settings_keeper.setInterval(3000);
    connect(&settings_keeper, &QTimer::timeout, this, &MDIForm1::keepChangedSettings);
    tool_tip_timer.setInterval(500);
    connect(&tool_tip_timer, &QTimer::timeout, this, &MDIForm1::onToolTipTimer);
    updateCommandStates();
    // Ended by any other path (the desktop session closing): save as the unload event does.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (!ending_ && firstActivationDone_) unload_path();
    });
}

MDIForm1::~MDIForm1() {
    // Child windows still open are destroyed with the frame, after its own members: they must
    // not call back into it then.
    for (auto it = children_.begin(); it != children_.end(); ++it) disconnect(it.key(), nullptr, this, nullptr);
    disconnect(mdi_, nullptr, this, nullptr);
    children_.clear();
    if (shell() == this) setShell(nullptr);
    if (theFrame == this) theFrame = nullptr;
    // The sound service and the classics list hold this frame's menu item and controls.
    setSoundPlayerHooks({});
    setClassicsControls({});
    setRecordKeeper({});
    // The next frame (a test's) starts its own session log.
    sessionLog().close();
}

// ---- menus and commands ----

void MDIForm1::buildMenus() {
    for (const MenuSpec& spec : menuTable()) {
        const QString menuName = QString::fromLatin1(spec.name);
        if (spec.rows.empty()) {
            QAction* a = menuBar()->addAction(QString::fromUtf8(spec.caption));
            a->setObjectName(menuName);
            actions_.insert(menuName, a);
            connect(a, &QAction::triggered, this, [this, menuName] { runCommand(menuName); });
            continue;
        }
        QMenu* top = menuBar()->addMenu(QString::fromUtf8(spec.caption));
        top->setObjectName(menuName);
        menus_.insert(menuName, top);
        QMenu* level[3] = {top, nullptr, nullptr};
        for (const MenuRow& row : spec.rows) {
            QMenu* parent = level[row.level];
            if (!parent) continue;
            const QString name = QString::fromLatin1(row.name);
            if (QString::fromUtf8(row.caption) == QLatin1String("-")) {
                parent->addSeparator();
                continue;
            }
            // An entry followed by deeper rows opens a sub-menu.
            const MenuRow* next = &row + 1;
            const bool opensSubMenu = next < spec.rows.data() + spec.rows.size() && next->level > row.level;
            if (opensSubMenu) {
                QMenu* sub = parent->addMenu(QString::fromUtf8(row.caption));
                sub->setObjectName(name);
                menus_.insert(name, sub);
                actions_.insert(name, sub->menuAction());
                level[row.level + 1] = sub;
                continue;
            }
            QAction* a = parent->addAction(QString::fromUtf8(row.caption));
            a->setObjectName(name);
            actions_.insert(name, a);
            connect(a, &QAction::triggered, this, [this, name] { runCommand(name); });
        }
        if (menuName == QLatin1String("mnuWindow")) {
            windowMenu_ = top;
            connect(top, &QMenu::aboutToShow, this, &MDIForm1::refreshWindowMenu);
        }
    }
    updateCommandStates();
}

void MDIForm1::registerCommand(const QString& name, std::function<void()> handler) {
    commands_.insert(name, std::move(handler));
    updateCommandStates();
}

bool MDIForm1::runCommand(const QString& name) {
    auto it = commands_.find(name);
    if (it == commands_.end() || disabled_.value(name)) return false;
    // Copy: the handler may register or replace commands while it runs.
    auto handler = it.value();
    handler();
    return true;
}

void MDIForm1::setMenuEnabled(const QString& name, bool enabled) {
    disabled_.insert(name, !enabled);
    updateCommandStates();
}

void MDIForm1::updateCommandStates() {
    for (auto it = actions_.begin(); it != actions_.end(); ++it) {
        if (menus_.contains(it.key())) continue;
        it.value()->setEnabled(commands_.contains(it.key()) && !disabled_.value(it.key()));
    }
    const auto& icons = iconTable();
    for (int i = 0; i < kIconCount; ++i) {
        if (!but2_[i]) continue;
        const QString cmd = QString::fromLatin1(icons[i].command);
        but2_[i]->setEnabled(commands_.contains(cmd) && !disabled_.value(cmd));
    }
}

void MDIForm1::refreshWindowMenu() {
    for (QAction* a : windowListActions_) {
        windowMenu_->removeAction(a);
        a->deleteLater();
    }
    windowListActions_.clear();
    const auto list = mdi_->subWindowList();
    int n = 1;
    for (QMdiSubWindow* w : list) {
        if (!w->isVisible()) continue;
        QAction* a = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(n++).arg(w->windowTitle()));
        a->setCheckable(true);
        a->setChecked(w == mdi_->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, w] { mdi_->setActiveSubWindow(w); });
        windowListActions_.push_back(a);
    }
}

// ---- child windows ----

void MDIForm1::addChild(Form* form) {
    if (children_.contains(form)) return;
    QMdiSubWindow* sub = mdi_->addSubWindow(form);
    sub->setWindowTitle(form->caption());
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!form->windowIcon().isNull()) sub->setWindowIcon(form->windowIcon());
    children_.insert(form, sub);
    connect(form, &QObject::destroyed, this, [this, form] {
        if (QMdiSubWindow* s = children_.take(form)) s->deleteLater();
    });
}

void MDIForm1::removeChild(Form* form) {
    QMdiSubWindow* sub = children_.take(form);
    if (!sub) return;
    if (lastActive_ == form) lastActive_ = nullptr;
    form->hide();
    form->setParent(nullptr);
    mdi_->removeSubWindow(sub);
    sub->deleteLater();
}

Form* MDIForm1::activeChild() const {
    // The current window stays current while another top-level window (a message box, a drill
    // of its own) has the focus; the active one would then be none.
    QMdiSubWindow* sub = mdi_->currentSubWindow();
    if (sub && sub->isVisible()) return qobject_cast<Form*>(sub->widget());
    // Without a window system that activates windows (tests), the last activated child counts.
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it.key() == lastActive_ && it.value()->isVisible()) return it.key();
    return nullptr;
}

void MDIForm1::activateChild(Form* form) {
    QMdiSubWindow* sub = children_.value(form);
    if (!sub) return;
    // The area reports the activation while the child is still being shown; a first activation
    // that opens a modal box (Note Identification's middle C) would leave a collapsed frame
    // behind the box. The child hears of it once it is shown at its full size.
    showingChild = true;
    sub->showMaximized();
    form->show();
    mdi_->setActiveSubWindow(sub);
    showingChild = false;
    // Report the change ourselves too: the area only reports it while the frame is active.
    onSubWindowActivated(sub);
}

void MDIForm1::onSubWindowActivated(QMdiSubWindow* window) {
    // A null window means the frame lost the focus to another program or a dialog; the child
    // windows stay as they were.
    if (!window || showingChild) return;
    Form* form = qobject_cast<Form*>(window->widget());
    if (!form || form == lastActive_) return;
    if (lastActive_) lastActive_->deactivated();
    lastActive_ = form;
    form->activated();
}

void MDIForm1::hide_icon_panel() { Picture1->hide(); }

void MDIForm1::child_window_closed() { Timer1.start(); }

Form* MDIForm1::anyOpenChild() const {
    if (Form* active = activeChild()) return active;
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it.value()->isVisible()) return it.key();
    return nullptr;
}

void MDIForm1::onTimer1() {
    Timer1.stop();
    if (!anyOpenChild()) {
        Picture1->show();
        Picture1->raise();
    }
}

// ---- the icon panel ----

void MDIForm1::buildPanel() {
    menu_bar = new PanelFrame(Picture1);
    menu_bar->hide();
    connect(menu_bar, &PanelFrame::moved, this, &MDIForm1::onPanelMouseMove);

    Image1 = new PianoImage(menu_bar);
    connect(Image1, &PianoImage::pressed, this, &MDIForm1::onImageMouseDown);
    connect(Image1, &PianoImage::moved, this, &MDIForm1::onImageMouseMove);

    auto* hint = new MoveLabel(QStringLiteral(" Try Clicking Left / Right Button "), menu_bar);
    paintLabel(hint, Qt::black, QColor(0xFF, 0xFF, 0x00), true, -1);
    hint->adjustSize();
    hint->hide();
    Label2 = hint;

    auto* title = new MoveLabel(menu_bar);
    paintLabel(title, QColor(0x00, 0x00, 0xFF), QColor(0x00, 0xFF, 0xFF), true, 12);
    title->hide();
    Label1 = title;

    Combo1 = new QComboBox(menu_bar);
    {
        QPalette p = Combo1->palette();
        p.setColor(QPalette::Button, QColor(0x00, 0xFF, 0x00));
        p.setColor(QPalette::Base, QColor(0x00, 0xFF, 0x00));
        p.setColor(QPalette::ButtonText, Qt::black);
        p.setColor(QPalette::Text, Qt::black);
        Combo1->setPalette(p);
    }
    Combo1->hide();

    kill_sound_but = new QToolButton(menu_bar);
    kill_sound_but->setFocusPolicy(Qt::NoFocus);
    connect(kill_sound_but, &QToolButton::clicked, this, [this] { runCommand(QString::fromLatin1(kStopSoundCommand)); });
    kill_sound_but->hide();

    auto* tip = new MoveLabel(menu_bar);
    paintLabel(tip, Qt::black, QColor(0xFF, 0xFF, 0xC0), false, -1);
    tip->hide();
    connect(tip, &MoveLabel::moved, this, &MDIForm1::leave_button);
    tool_tip = tip;
    comboSize_ = Combo1->size();
    sizePanelControls(1.0);
}

IconButton* MDIForm1::iconButton(int index) {
    buildIconButtons();
    return but2_[std::size_t(index)];
}

void MDIForm1::buildIconButtons() {
    if (but2_[0]) return;
    const auto& icons = iconTable();
    for (int i = 0; i < kIconCount; ++i) {
        auto* b = new IconButton(i, menu_bar);
        b->setText(QString::fromLatin1(icons[i].caption));
        b->setObjectName(QStringLiteral("but2_%1").arg(i));
        const QString cmd = QString::fromLatin1(icons[i].command);
        connect(b, &QToolButton::clicked, this, [this, cmd] { runCommand(cmd); });
        connect(b, &IconButton::mouseMoved, this, &MDIForm1::onButtonMouseMove);
        b->setVisible(i != 25);
        but2_[i] = b;
    }
    sizePanelControls(panelScale_);
    updateCommandStates();
}

void MDIForm1::sizePanelControls(double scale) {
    panelScale_ = scale;
    const IconButtonSize button = iconButtonSize(scale);
    const QFont caption = scaledFont(QApplication::font(), scale);
    for (IconButton* b : but2_) {
        if (!b) continue;
        b->resize(px(button.widthTwips), px(button.heightTwips));
        b->setIconSize(QSize(button.picturePx, button.picturePx));
        b->setFont(caption);
    }
    kill_sound_but->resize(px(735 * scale), px(615 * scale));
    kill_sound_but->setIconSize(kill_sound_but->size() - QSize(6, 6) * scale);
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(tool_tip), static_cast<QWidget*>(Combo1)}) {
        QFont f = scaledFont(QApplication::font(), scale);
        f.setBold(w->font().bold());
        w->setFont(f);
    }
    QFont title = Label1->font();
    title.setPointSizeF(12 * scale);
    Label1->setFont(title);
    Label2->adjustSize();
    Combo1->resize((QSizeF(comboSize_) * scale).toSize());
    Image1->resize((pianoSize_ * scale).toSize());
}

void MDIForm1::loadPanelPictures() {
    if (panelPicturesLoaded_) return;
    panelPicturesLoaded_ = true;
    buildIconButtons();
    for (int i = 0; i < kIconCount; ++i) {
        const QImage picture = iconPicture(iconPictureSource(i));
        if (!picture.isNull()) but2_[i]->setIcon(QIcon(QPixmap::fromImage(picture)));
    }
    const QImage stop = iconPicture(19);
    if (!stop.isNull()) kill_sound_but->setIcon(QIcon(QPixmap::fromImage(stop)));
    if (appState().show_piano_picture) loadPianoPicture();
}

void MDIForm1::loadPianoPicture() {
    const QImage piano = loadPicture(QStringLiteral("piano.grf"));
    if (piano.isNull()) return;
    Image1->setPixmap(QPixmap::fromImage(piano));
    pianoSize_ = piano.deviceIndependentSize();
    Image1->resize((pianoSize_ * panelScale_).toSize());
}

// A maximised frame of the classic desktops overhung the screen by a 4-pixel border on each
// side, so its outer width was the screen width plus 8 pixels (1032 on a 1024 screen); the screen
// flags are defined by those widths.
int MDIForm1::outerWidthTwips() const { return (width() + 8) * 15; }

void MDIForm1::lay_out_icon_panel() {
    buildIconButtons();
    const QSize inner = centralWidget()->size();
    menu_bar->setGeometry(0, 0, inner.width(), inner.height());
    sizePanelControls(iconPanelScale(width(), inner.height()));
    layout_ = tonmarra::lay_out_icon_panel(outerWidthTwips(), inner.width() * 15.0, inner.height() * 15.0,
                                           but2_[0]->width() * 15.0, but2_[0]->height() * 15.0);
    for (int i = 0; i < kIconCount; ++i) {
        const auto& p = layout_.buttons[i];
        if (p.placed) but2_[i]->move(px(p.x), px(p.y));
        but2_[i]->setFocusPolicy(Qt::NoFocus);
    }
}

void MDIForm1::leave_button() {
    tool_tip->hide();
    tool_tip_timer.stop();
    if (but2_[current_button]) but2_[current_button]->setHighlighted(false);
}

void MDIForm1::onButtonMouseMove(int index) {
    if (index == current_button) {
        tool_tip_timer.start();
        but2_[index]->setHighlighted(true);
    } else {
        but2_[current_button]->setHighlighted(false);
        current_button = index;
        tool_tip->hide();
        tool_tip_timer.stop();
    }
    Label2->hide();
}

void MDIForm1::onToolTipTimer() {
    tool_tip_timer.stop();
    const QString text = QLatin1Char(' ') + QString::fromLatin1(iconTable()[current_button].tip) + QLatin1Char(' ');
    if (current_button == last_tip_button && tool_tip->isVisible()) return;
    last_tip_button = current_button;
    tool_tip->setText(text);
    tool_tip->adjustSize();
    const int w = tool_tip->width() * 15;
    const TipPlace at = placeToolTip(layout_, current_button, w);
    tool_tip->move(px(at.left), px(at.top));
    tool_tip->show();
    tool_tip->raise();
}

void MDIForm1::onPanelMouseMove() {
    leave_button();
    Label2->hide();
    Combo1->hide();
    kill_sound_but->hide();
}

void MDIForm1::onImageMouseMove() {
    leave_button();
    Label2->show();
    Label2->raise();
    kill_sound_but->show();
    kill_sound_but->raise();
}

void MDIForm1::onImageMouseDown(Qt::MouseButton button) {
    if (button == Qt::LeftButton) {
        runCommand(QString::fromLatin1(kPlayRandomCommand));
        return;
    }
    Combo1->setCurrentIndex(0);
    Combo1->show();
    Combo1->raise();
    Combo1->showPopup();
}

void MDIForm1::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // Keep the panel fitted to the frame when the user changes its size.
    if (firstActivationDone_) {
        lay_out_icon_panel();
        placeMainControls();
    }
}

bool MDIForm1::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && !firstActivationDone_ && isVisible()) first_activate();
    return QMainWindow::event(e);
}

void MDIForm1::closeEvent(QCloseEvent* e) {
    if (ending_) {
        e->accept();
        return;
    }
    // The frame never closes by itself: the session ends through exit_session.
    bool cancel = true;
    e->ignore();
    exit_session(&cancel, true);
}

} // namespace tonmarra
