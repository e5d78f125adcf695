#include "drills/interval_setup.h"

#include "platform/dialogs.h"
#include "platform/return_button.h"
#include "platform/shell.h"
#include "platform/single_window.h"
#include "settings/interval_choices.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace tonmarra {

namespace {

// Six check boxes to a column: "Unison" to "Perfect 4th" left, "Perfect 5th" to "Perfect 8th" right.
constexpr int kPerColumn = 6;
constexpr double kCheckLeft = 240, kColumnGap = 2040, kCheckTop = 360, kCheckStep = 330;
constexpr double kCheckWidth = 1920, kCheckHeight = 300;

} // namespace

interval_setup* interval_setup::instance() {
    static QPointer<interval_setup> window;
    return single(window);
}

interval_setup::interval_setup() : Form(FormKind::Modal) {
    destroyOnUnload = false;
    setCaption(QStringLiteral("Interval Setup"));
    setDesignSizeTwips(6240, 3480);
    setFixedSize(designSizePx().toSize());

    Frame3D1 = new QGroupBox(QStringLiteral("Include Intervals"), this);
    place(Frame3D1, 120, 120, 4320, 2400);
    const auto& captions = IntervalChoices::intervalCaptions();
    for (int i = 0; i < IntervalChoices::kIntervalCount; ++i) {
        Check3D1[i] = new QCheckBox(captions[i], this);
        place(Check3D1[i], 120 + kCheckLeft + kColumnGap * (i / kPerColumn),
              120 + kCheckTop + kCheckStep * (i % kPerColumn), kCheckWidth, kCheckHeight);
    }

    Frame3D2 = new QGroupBox(QStringLiteral("Direction"), this);
    place(Frame3D2, 4560, 120, 1560, 2400);
    const auto& directions = IntervalChoices::directionCaptions();
    for (int i = 0; i < IntervalChoices::kDirectionCount; ++i) {
        // One parent groups the three as option buttons.
        Option3D1[i] = new QRadioButton(directions[i], this);
        place(Option3D1[i], 4800, 600 + 480 * i, 1200, 300);
    }

    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    pressOnReturn(this, Command1);
    Command1->setDefault(true);
    place(Command1, 2280, 2760, 1695, 420);
    connect(Command1, &QPushButton::clicked, this, [this] { okClick(); });
}

void interval_setup::onLoad() {
    trim_system_menu(this);
    center_on_screen(this);
}

void interval_setup::showChoices() {
    const IntervalChoices& choices = intervalChoices();
    for (int i = 0; i < IntervalChoices::kIntervalCount; ++i)
        Check3D1[i]->setChecked(choices.interval(i));
    for (int i = 0; i < IntervalChoices::kDirectionCount; ++i)
        Option3D1[i]->setChecked(choices.directionFlag(i));
}

void interval_setup::okClick() {
    bool any = false;
    for (QCheckBox* box : Check3D1)
        any = any || box->isChecked();
    if (!any) {
        dialogs().message(QStringLiteral("You must select at least one interval!."), MsgButtons::Ok,
                          MsgIcon::Stop);
        return;
    }
    IntervalChoices& choices = intervalChoices();
    for (int i = 0; i < IntervalChoices::kIntervalCount; ++i)
        choices.setInterval(i, Check3D1[i]->isChecked());
    for (int i = 0; i < IntervalChoices::kDirectionCount; ++i)
        choices.setDirectionFlag(i, Option3D1[i]->isChecked());
    hideForm();
}

void interval_setup::onQueryUnload(bool& cancel) {
    // The close box is OK: the window lives on, and never with no interval ticked.
    cancel = true;
    okClick();
}

void interval_setup::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    showChoices();
}

} // namespace tonmarra
