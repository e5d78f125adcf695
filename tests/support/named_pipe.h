#pragma once
#include <QByteArray>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <unistd.h>

namespace tonmarra::test {

// Waits up to five seconds for `task`, which reads the named pipe `pipe`. When it is still
// waiting for a writer, lets it go (a writer that opens and closes at once) so the test can end,
// and returns false.
template <typename T>
bool finishesWithoutAWriter(std::future<T>& task, const QByteArray& pipe) {
    if (task.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return true;
    for (int i = 0; i < 100 && task.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready; ++i) {
        const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    return false;
}

} // namespace tonmarra::test
