#include "games/game_instructions.h"

#include "notation/info_windows.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace tonmarra {
namespace {

// The OK button of the instructions stands below their last line, inside the window (it used to
// cover the last lines of every game's instructions), and the window carries the program's title.
TEST(GameInstructions, OkStandsBelowTheTextOfEveryGame) {
    for (GameText game : {GameText::Note, GameText::Drive, GameText::PianoKey, GameText::MusicSymbol}) {
        SCOPED_TRACE(int(game));
        double textBottom = -1;
        QRect ok, window;
        QString title;
        QTimer::singleShot(0, [&] {
            Instruct* w = Instruct::instance();
            for (const Primitive& p : w->canvas().primitives())
                if (p.kind == Primitive::Kind::Text && !p.text.trimmed().isEmpty()) {
                    Canvas measure;
                    measure.setScale(p.scale.x1, p.scale.y1, p.scale.x2, p.scale.y2);
                    measure.setDesignSize(w->canvas().designSize());
                    measure.font = p.font;
                    textBottom = std::max(textBottom, (p.y1 + measure.textHeight(p.text)) / 15.0);
                }
            ok = w->Command1->geometry();
            window = w->rect();
            title = w->windowTitle();
            w->Command1->click();
        });
        show_game_instructions(game);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_GT(textBottom, 0);
        EXPECT_GE(ok.top(), textBottom);
        EXPECT_TRUE(window.contains(ok));
        EXPECT_EQ(title, QStringLiteral("A Tonmarra"));
    }
}

TEST(GameInstructions, SpellingOfTheInstructions) {
    for (GameText game : {GameText::Note, GameText::Drive, GameText::PianoKey, GameText::MusicSymbol})
        for (const QString& line : gameInstructionLines(game))
            for (const char* wrong : {"detinat", "jetison", "definint", "accidently"})
                EXPECT_FALSE(line.contains(QLatin1String(wrong), Qt::CaseInsensitive)) << line.toStdString();
}

} // namespace
} // namespace tonmarra
