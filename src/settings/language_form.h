#pragma once
// The note-name language window: letters, solfège or eight words of the user's own.
#include "platform/form.h"

#include <QString>
#include <array>
#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tonmarra {

// The longest word the user may give a note.
inline constexpr int kNoteWordMaxLength = 3;

// Whether a word may stand in an "Other" box: short enough, and nothing the settings file
// cannot hold.
bool isAcceptableNoteWord(const QString& word);

// With the user's own words chosen, the first row (0..7) whose box is empty or blank, else -1.
int firstMissingNoteWord(const std::array<QString, 8>& words);
// Why OK is refused while row `row`'s box is empty.
QString missingNoteWordMessage(int row);

class language_form : public Form {
    Q_OBJECT
public:
    // `applyLanguage` rebuilds the table of note words from the stored choice when the window
    // closes; the note-name model lives above this layer, so the caller hands it in.
    explicit language_form(std::function<void()> applyLanguage = {});

    std::array<QRadioButton*, 3> language_Option{};
    std::array<QLabel*, 8> english_Label{};
    std::array<QLabel*, 8> french_Label{};
    std::array<QLineEdit*, 8> other_Label{};
    QLabel* Label1 = nullptr; // the explanation
    QLabel* Label2 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QPushButton* Command1 = nullptr;

    // The click of `language_Option` (index).
    void chooseLanguage(int index);

protected:
    void onLoad() override;
    void onActivate() override;
    void onQueryUnload(bool& cancel) override;
    void onUnload() override;
    void showEvent(QShowEvent* event) override;

private:
    std::function<void()> applyLanguage_;
    QButtonGroup* group_ = nullptr;
};

} // namespace tonmarra
