#include "platform/key_router.h"

#include "platform/form.h"
#include "platform/shell.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QTabBar>

namespace tonmarra {

namespace {

const char* const kAccessKeysProperty = "tonmarraAccessKeys";

QPointer<KeyRouter> installedRouter;
bool altHeld = false;

// Draws access-key underlines only while Alt is held, as Linux desktops do.
class AltUnderlineStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_UnderlineShortcut) return altHeld ? 1 : 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// The character of a letter or digit key, or a null character.
QChar keyChar(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return QChar(u'A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return QChar(u'0' + (key - Qt::Key_0));
    return {};
}

// Controls that use letters themselves: typing, or finding an entry by its first letter.
bool takesText(QWidget* w) {
    return w->testAttribute(Qt::WA_InputMethodEnabled) || qobject_cast<QAbstractItemView*>(w) ||
           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w);
}

bool showsAccessKeys(QWidget* w) {
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QMenuBar*>(w) || qobject_cast<QMenu*>(w) ||
           qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w) || qobject_cast<QTabBar*>(w);
}

} // namespace

void setAccessKeys(QAbstractButton* button, const QString& keys) {
    button->setProperty(kAccessKeysProperty, keys.isEmpty() ? QVariant() : QVariant(keys.toUpper()));
}

QString accessKeysOf(const QAbstractButton* button) {
    const QVariant set = button->property(kAccessKeysProperty);
    if (set.isValid()) return set.toString();
    const QString text = button->text();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i; // "&&" is a plain ampersand
            continue;
        }
        const QChar key = text[i + 1].toUpper();
        return key.isLetterOrNumber() ? QString(key) : QString();
    }
    return {};
}

QWidget* keyScopeOf(QWidget* focus) {
    for (QWidget* w = focus; w; w = w->parentWidget()) {
        if (qobject_cast<Form*>(w)) return w;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return sub->widget() ? sub->widget() : w;
        if (w->isWindow()) {
            // The frame itself has the focus: its active child window answers.
            Form* child = shell() ? shell()->activeChild() : nullptr;
            if (child && child->isVisible() && child->window() == w) return child;
            return w;
        }
    }
    return nullptr;
}

QAbstractButton* buttonForKey(QWidget* scope, int key) {
    const QChar wanted = keyChar(key);
    if (!scope || wanted.isNull()) return nullptr;
    const auto buttons = scope->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : buttons) {
        if (b->window() != scope->window() || !b->isVisible() || !b->isEnabled()) continue;
        if (accessKeysOf(b).contains(wanted)) return b;
    }
    return nullptr;
}

QString clashingAccessKeys(QWidget* scope) {
    QString seen, clashes;
    const auto buttons = scope->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : buttons) {
        if (b->window() != scope->window() || !b->isVisibleTo(scope)) continue;
        for (QChar key : accessKeysOf(b)) {
            if (seen.contains(key) && !clashes.contains(key)) clashes += key;
            seen += key;
        }
    }
    return clashes;
}

bool accessKeyUnderlinesShown() { return altHeld; }

void KeyRouter::setAltHeld(bool held) {
    if (held == altHeld) return;
    altHeld = held;
    const auto widgets = QApplication::allWidgets();
    for (QWidget* w : widgets)
        if (w->isVisible() && showsAccessKeys(w)) w->update();
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::ApplicationStateChange || type == QEvent::WindowDeactivate) {
        setAltHeld(false);
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (type != QEvent::ShortcutOverride) {
        if (key->key() == Qt::Key_Alt) setAltHeld(type == QEvent::KeyPress);
        else if (!(modifiers & Qt::AltModifier)) setAltHeld(false);
    }
    if (type == QEvent::KeyRelease) return false;

    // A key event travels up from the focused control; it is judged once, where it starts.
    auto* target = qobject_cast<QWidget*>(watched);
    QWidget* focus = QApplication::focusWidget();
    if (!target || (focus ? target != focus : !target->isWindow())) return false;
    if (QApplication::activePopupWidget()) return false;

    const bool plain = modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier;
    const bool alt = modifiers == Qt::AltModifier;
    if (!plain && !alt) return false;
    if (plain && takesText(target)) return false;
    QAbstractButton* button = buttonForKey(keyScopeOf(target), key->key());
    if (!button) return false;

    // Claiming the shortcut keeps it from the menu bar; the press itself follows.
    key->accept();
    if (type == QEvent::ShortcutOverride) return true;
    // A held key presses once.
    if (key->isAutoRepeat()) return true;
    if (button->isCheckable()) button->setFocus(Qt::ShortcutFocusReason);
    // At once: the animated click would hold the answer back by a tenth of a second.
    button->click();
    return true;
}

void installKeyRouter() {
    if (installedRouter || !qApp) return;
    QApplication::setStyle(new AltUnderlineStyle(QApplication::style()->name()));
    installedRouter = new KeyRouter;
    installedRouter->setParent(qApp);
    qApp->installEventFilter(installedRouter);
}

} // namespace tonmarra
