#pragma once

// The memory a benchmark's loop adds to the process at its peak: the
// kernel's high-water mark of resident memory is reset when the loop starts
// and read when it ends (Linux; elsewhere the figure is 0). A report window
// holding one copy of its rows grows by that copy and the driver's buffers;
// a second copy shows as a larger peak than the hand-written side's.
#include <QFile>
#include <QString>

namespace ld::bench {

class PeakMemory {
public:
    PeakMemory() {
        // The heap is left as it is: the memory the process keeps for its
        // next statements (see db::prepareProcess) is part of the program's
        // working state, and handing it back here would charge its return to
        // whichever side ran next.
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly)) clear.write("5");
        m_start = statusKb("VmRSS:");
    }
    // Megabytes above the resident size at the start, at the highest point since.
    double growthMb() const {
        const qint64 peak = statusKb("VmHWM:");
        return peak > m_start ? double(peak - m_start) / 1024.0 : 0.0;
    }

private:
    static qint64 statusKb(const char* key) {
        QFile f(QStringLiteral("/proc/self/status"));
        if (!f.open(QIODevice::ReadOnly)) return 0;
        // A /proc file reports a size of 0: read it whole rather than to its "end".
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith(key)) return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
        return 0;
    }
    qint64 m_start = 0;
};

}  // namespace ld::bench
