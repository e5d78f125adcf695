#pragma once
// The classics window: the 45 titles in sorted order, three columns of 15; clicking one plays it
// in the playback window.
#include "platform/form.h"

#include <QPoint>
#include <vector>

class QLabel;
class QPushButton;

namespace tonmarra {

// Top left corner, in twips, of the title at 0-based sorted position p.
QPoint classicsLabelPosition(int sortedPosition);

class classics : public Form {
    Q_OBJECT
public:
    classics();
    // Created at first use, afterwards only hidden and shown again.
    static classics* instance();

    std::vector<QLabel*> Label1;     // by catalogue index
    QPushButton* Command2 = nullptr; // "&Exit"

    // Plays catalogue entry i in the playback window, the title highlighted meanwhile.
    void Label1_Click(int i);

protected:
    void onLoad() override;
    void onActivate() override;
};

// The command "&Play Classics".
void open_classics_window();

} // namespace tonmarra
