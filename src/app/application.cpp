#include "app/application.h"

#include "app/commands.h"
#include "app/fault_notices.h"
#include "app/mdi_form1.h"
#include "app/startup.h"
#include "platform/dialogs.h"
#include "platform/input_guard.h"
#include "platform/key_router.h"
#include "platform/media_engine.h"
#include "platform/microphone.h"
#include "platform/midi_keyboards.h"
#include "platform/paths.h"
#include "platform/single_instance.h"
#include "settings/extra_settings.h"

#include <QApplication>

namespace tonmarra {

int runApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tonmarra"));
    // No display name: Qt would append it to every caption, and the captions are exact texts.
    // The guard, installed last, sees input first: keys given during a pause never reach the router.
    installKeyRouter();
    installInputGuard();

    // A second copy says so, brings the first to the front and ends before touching any file.
    SingleInstance instance;
    if (instance.anotherIsRunning()) {
        setProgramIcon();
        dialogs().message(QStringLiteral("A Tonmarra Already Running!"), MsgButtons::Ok, MsgIcon::None,
                          QStringLiteral("A Tonmarra "));
        return 0;
    }
    instance.listen();

    // Without a usable user folder the program runs from a private scratch folder and keeps
    // nothing; the main window says so.
    paths::enterUserDir();

    // The SoundFont loads in the background once the settings say the sound is on (or with the
    // first sound); sounds asked for before it is ready start when it is.
    MediaEngine engine;
    setMediaDevice(&engine);
    noteSoundFaults(!engine.soundFontFound(), [&engine] { return !engine.hasOutput(); });

    MDIForm1 frame;
    QObject::connect(&instance, &SingleInstance::activationRequested, &frame, [&frame] {
        frame.showMaximized();
        frame.raise();
        frame.activateWindow();
    });
    registerCommands(frame);
    // A shutdown during start-up (while a message waits, say) ends the session before the event
    // loop runs; exiting then would not stop the loop that starts afterwards.
    bool ended = false;
    frame.endProgram = [&ended] {
        ended = true;
        QCoreApplication::exit(0);
    };
    frame.form_load();
    // MIDI keyboards are listened to from the start, and found when plugged in later.
    playedNotes().setEcho(extraSettings().midi_echo);
    MidiKeyboards keyboards;
    playedNotes().attach(&keyboards);
    // The microphone listens only while it is switched on.
    Microphone microphone;
    playedNotes().attach(&microphone);
    if (extraSettings().microphone_on) microphone.setListening(true, extraSettings().capture_device);
    const int result = ended ? 0 : app.exec();
    setMediaDevice(nullptr);
    return result;
}

} // namespace tonmarra
