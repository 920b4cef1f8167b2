// One libFuzzer target: LEDGERDESK_FUZZ_TARGET names the reader it feeds.
// A reader that breaks one of its promises ends the run as a crash would,
// so the input is kept as a finding.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzztargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ld::fuzz::Target* target = [] {
        for (const ld::fuzz::Target& t : ld::fuzz::targets())
            if (std::strcmp(t.name, LEDGERDESK_FUZZ_TARGET) == 0) return &t;
        std::abort();
    }();
    if (!target->run(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)))) std::abort();
    return 0;
}
