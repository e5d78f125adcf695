#pragma once
// A frame window stand-in for drill tests: child windows show as plain windows, and activation
// moves as the frame would move it.
#include "platform/form.h"
#include "platform/shell.h"

#include <QHash>
#include <QPointer>
#include <algorithm>
#include <vector>

namespace tonmarra::test {

class FakeShell final : public Shell {
public:
    FakeShell() { setShell(this); }
    ~FakeShell() override { setShell(nullptr); }
    FakeShell(const FakeShell&) = delete;
    FakeShell& operator=(const FakeShell&) = delete;

    void addChild(Form* form) override { children.push_back(form); }
    void removeChild(Form* form) override {
        children.erase(std::remove(children.begin(), children.end(), form), children.end());
        if (active == form) active = nullptr;
    }
    Form* activeChild() const override { return active; }
    void activateChild(Form* form) override {
        form->show();
        if (active == form) return;
        if (active) active->deactivated();
        active = form;
        form->activated();
    }
    void hide_icon_panel() override { ++panelHides; }
    void child_window_closed() override { ++childClosings; }
    void setMenuEnabled(const QString& name, bool enabled) override { menuEnabled[name] = enabled; }

    std::vector<QPointer<Form>> children;
    QPointer<Form> active;
    int panelHides = 0;
    int childClosings = 0;
    QHash<QString, bool> menuEnabled;
};

} // namespace tonmarra::test
