#include "platform/random.h"

namespace tonmarra {

Random& random() {
    static Random generator;
    return generator;
}

} // namespace tonmarra
