#pragma once
#include <QObject>
#include <QString>

class QAbstractButton;
class QWidget;

namespace tonmarra {

// Access keys, the same in every window. A letter or digit pressed without a modifier presses
// the button of the focused window that carries it, unless the focused control takes text; with
// Alt, the window's own buttons come first and only a key none of them carries goes on to the
// frame's menu bar. The button is pressed at once, without the animated click. Access-key
// underlines are drawn only while Alt is held.
class KeyRouter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setAltHeld(bool held);
};

// Installs the router and the style that hides underlines until Alt is held.
void installKeyRouter();
bool accessKeyUnderlinesShown();

// Keys (letters and digits) that press `button` in place of its caption's access key; none
// gives the caption's key back.
void setAccessKeys(QAbstractButton* button, const QString& keys);
// The keys that press `button`: those set with `setAccessKeys`, else its caption's access key.
QString accessKeysOf(const QAbstractButton* button);

// The window whose controls answer the keys given to `focus`: the program window (or the active
// child window of the frame) that holds it.
QWidget* keyScopeOf(QWidget* focus);
// The visible, enabled button of `scope` that `key` (Qt::Key_A...) presses, or nullptr.
QAbstractButton* buttonForKey(QWidget* scope, int key);
// The access keys that more than one visible button of `scope` carries.
QString clashingAccessKeys(QWidget* scope);

} // namespace tonmarra
