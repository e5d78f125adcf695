#include "app/application.h"

#include "app/commands.h"
#include "app/mdi_form1.h"
#include "platform/dialogs.h"
#include "platform/input_guard.h"
#include "platform/media_engine.h"
#include "platform/paths.h"
#include "platform/single_instance.h"

#include <QApplication>
#include <QIcon>

namespace tonmarra {

int runApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tonmarra"));
    // No display name: Qt would append it to every caption, and the captions are exact texts.
    QApplication::setWindowIcon(QIcon(paths::findData(QStringLiteral("tonmarra.png"))));
    installInputGuard();

    // A second copy says so, brings the first to the front and ends before touching any file.
    SingleInstance instance;
    if (instance.anotherIsRunning()) {
        dialogs().message(QStringLiteral("A Tonmarra Already Running!"), MsgButtons::Ok, MsgIcon::None,
                          QStringLiteral("A Tonmarra "));
        return 0;
    }
    instance.listen();

    if (!paths::enterUserDir()) {
        dialogs().message(QStringLiteral("Tonmarra cannot use its folder ") + paths::userDir() +
                              QStringLiteral(".\r\nSettings and scores will not be kept."),
                          MsgButtons::Ok, MsgIcon::Exclamation);
    }

    // The synthesizer starts loading its SoundFont in the background right away; sounds asked
    // for before it is ready start when it is.
    MediaEngine engine;
    setMediaDevice(&engine);

    MDIForm1 frame;
    QObject::connect(&instance, &SingleInstance::activationRequested, &frame, [&frame] {
        frame.showMaximized();
        frame.raise();
        frame.activateWindow();
    });
    registerCommands(frame);
    frame.form_load();
    const int result = app.exec();
    setMediaDevice(nullptr);
    return result;
}

} // namespace tonmarra
