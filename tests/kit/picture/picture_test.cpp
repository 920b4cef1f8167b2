// Goods pictures: JPEG through libjpeg, the picture folder and its guard, the
// database store, the cache, the slot routines and downloads from a local
// HTTP server started here.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "kit/picture/jpeg.h"
#include "kit/picture/pictureslot.h"
#include "kit/picture/picturestore.h"
#include "kit/picture/sp_t008.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;
using namespace ld::picture;

namespace {

QImage testImage(int w = 64, int h = 48) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(0, 0, w / 2, h, QColor(200, 30, 30));
    p.fillRect(w / 2, h / 2, w / 2, h / 2, QColor(20, 20, 180));
    return img;
}

// True when two pictures agree within JPEG's loss.
bool similar(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    for (int y = 4; y < a.height(); y += 8)
        for (int x = 4; x < a.width(); x += 8) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) > 12 || std::abs(p.green() - q.green()) > 12 ||
                std::abs(p.blue() - q.blue()) > 12)
                return false;
        }
    return true;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A tiny HTTP server on 127.0.0.1: each path answers what the test maps it to;
// "/silent" never answers; "/moved" redirects to "/pic".
class LocalHttp : public QObject {
public:
    QHash<QByteArray, QByteArray> bodies;
    int requests = 0;

    LocalHttp() {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString url(const QString& path) const { return u"http://127.0.0.1:%1%2"_s.arg(m_server.serverPort()).arg(path); }

private:
    void answer(QTcpSocket* s) {
        const QByteArray head = s->readAll();
        if (!head.contains("\r\n\r\n")) return;
        ++requests;
        const QByteArray path = head.split(' ').value(1);
        if (path == "/silent") return;
        QByteArray reply;
        if (path == "/moved") {
            reply = "HTTP/1.1 302 Found\r\nLocation: " + url(u"/pic"_s).toLatin1() + "\r\nContent-Length: 0\r\n\r\n";
        } else if (bodies.contains(path)) {
            const QByteArray body = bodies.value(path);
            reply = "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: " + QByteArray::number(body.size()) +
                    "\r\nConnection: close\r\n\r\n" + body;
        } else {
            reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        }
        s->write(reply);
        s->disconnectFromHost();
    }
    QTcpServer m_server;
};

bool waitFor(const std::function<bool()>& done, int ms = 10000) {
    return QTest::qWaitFor(done, ms);
}

}  // namespace

TEST(Jpeg, EncodesAtFullQualityAndDecodesBack) {
    const QImage img = testImage();
    const QByteArray jpeg = encodeJpeg(img, 100);
    ASSERT_TRUE(looksLikeJpeg(jpeg));
    QString error;
    const QImage back = decodeJpeg(jpeg, &error);
    ASSERT_FALSE(back.isNull()) << error.toStdString();
    EXPECT_TRUE(similar(img, back));
}

TEST(Jpeg, RefusesWhatIsNotAJpeg) {
    QString error;
    EXPECT_TRUE(decodeJpeg("<html>not found</html>", &error).isNull());
    EXPECT_FALSE(error.isEmpty());
    QByteArray truncated = encodeJpeg(testImage()).left(40);
    EXPECT_TRUE(decodeJpeg(truncated, &error).isNull());
    EXPECT_TRUE(decodeJpeg({}, &error).isNull());
}

struct CodeCase {
    const char* name;
    const char* code;
    bool safe;
};
class GoodsCodes : public ::testing::TestWithParam<CodeCase> {};
TEST_P(GoodsCodes, StayInsideThePictureFolder) {
    QTemporaryDir root;
    const QString lj = root.path() + u"/pics/"_s;
    const QString code = QString::fromUtf8(GetParam().code);
    EXPECT_EQ(isSafeGoodsCode(code), GetParam().safe);
    const PictureResult saved = SavePictureFile(lj, code, code + u"-01"_s, testImage());
    EXPECT_EQ(saved.ok, GetParam().safe);
    if (!GetParam().safe) {
        EXPECT_EQ(saved.message, unsafeCodeMessage(code));
        EXPECT_FALSE(DeletePictureFile(lj, code, u"x"_s).ok);
        EXPECT_FALSE(deletePictureFolder(lj, code).ok);
        // nothing written anywhere under the temporary root
        EXPECT_TRUE(QDir(root.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    } else {
        EXPECT_TRUE(saved.path.startsWith(lj + u"sp_picture/"_s + code + u'/'));
    }
}
INSTANTIATE_TEST_SUITE_P(
    Codes, GoodsCodes,
    ::testing::Values(CodeCase{"plain", "SP00001", true}, CodeCase{"chinese", "苹果01", true},
                      CodeCase{"slash", "a/b", false}, CodeCase{"backslash", "a\\b", false},
                      CodeCase{"dotdot", "..", false}, CodeCase{"dotdot_inside", "a..b", false},
                      CodeCase{"root", "/etc", false}, CodeCase{"drive", "C:x", false}, CodeCase{"empty", "", false},
                      CodeCase{"home", "~", false}),
    [](const auto& i) { return std::string(i.param.name); });

// A link planted where a picture is saved is replaced; its target keeps its
// bytes.
TEST(PictureFolder, ALinkAtThePicturesNameIsReplacedNotWrittenThrough) {
    QTemporaryDir root;
    const QString lj = root.path() + u'/';
    const QString target = root.filePath(u"target"_s);
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    ASSERT_TRUE(QDir().mkpath(root.filePath(u"sp_picture/SP1"_s)));
    const QString path = root.filePath(u"sp_picture/SP1/SP1-01.jpg"_s);
    ASSERT_TRUE(QFile::link(target, path));
    const PictureResult r = SavePictureFile(lj, u"SP1"_s, slotFileName(u"SP1"_s, 1), testImage(32, 32));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.path, path);
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(readPictureFile(path).size(), QSize(32, 32));
}

TEST(PictureFolder, SaveReplacesDeleteRemovesAndFolderGoes) {
    QTemporaryDir root;
    const QString lj = root.path() + u'/';
    ASSERT_TRUE(SavePictureFile(lj, u"SP1"_s, slotFileName(u"SP1"_s, 1), testImage(32, 32)).ok);
    const PictureResult r = SavePictureFile(lj, u"SP1"_s, slotFileName(u"SP1"_s, 1), testImage(80, 40));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.path, root.path() + u"/sp_picture/SP1/SP1-01.jpg"_s);
    EXPECT_EQ(readPictureFile(r.path).size(), QSize(80, 40));
    QFile f(r.path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(looksLikeJpeg(f.read(4)));
    EXPECT_TRUE(DeletePictureFile(lj, u"SP1"_s, u"SP1-01"_s).ok);
    EXPECT_FALSE(QFile::exists(r.path));
    EXPECT_TRUE(DeletePictureFile(lj, u"SP1"_s, u"SP1-01"_s).ok);  // already gone: no failure
    ASSERT_TRUE(SavePictureFile(lj, u"SP1"_s, u"SP1-02"_s, testImage()).ok);
    EXPECT_TRUE(deletePictureFolder(lj, u"SP1"_s).ok);
    EXPECT_FALSE(QDir(root.path() + u"/sp_picture/SP1"_s).exists());
    EXPECT_TRUE(QDir(root.path() + u"/sp_picture"_s).exists());
    // Backslashes of a configured root work as separators.
    EXPECT_EQ(pictureFolder(u"C:\\data\\"_s), u"C:/data/sp_picture"_s);
}

class PictureDb : public ld::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (!conn().tables().contains(u"sp_sp_gqtb"_s)) {
            QString sql = u"CREATE TABLE sp_sp_gqtb (spbh TEXT NOT NULL UNIQUE"_s;
            for (int i = 1; i <= kPictureSlots; ++i)
                sql += u", t%1 %2, wz%1 TEXT"_s.arg(i, 2, 10, QChar(u'0')).arg(conn().dialect().blobType());
            conn().execute(sql + u')');
        }
    }
};

TEST_F(PictureDb, BlobsAndAddressesBySlot) {
    const QByteArray jpeg = encodeJpeg(testImage());
    savePictureBlob(conn(), u"SP7"_s, 3, jpeg);
    EXPECT_EQ(loadPictureBlob(conn(), u"SP7"_s, 3), jpeg);
    EXPECT_TRUE(loadPictureBlob(conn(), u"SP7"_s, 1).isEmpty());
    EXPECT_TRUE(loadPictureBlob(conn(), u"SP7"_s, 20).isEmpty());  // no such slot
    EXPECT_TRUE(loadPictureBlob(conn(), u"SP8"_s, 3).isEmpty());
    savePictureBlob(conn(), u"SP7"_s, 19, jpeg);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sp_sp_gqtb"_s).toInt(), 1);
    conn().execute(u"UPDATE sp_sp_gqtb SET wz02 = ? WHERE spbh = ?"_s, {u" http://example.invalid/a.jpg "_s, u"SP7"_s});
    EXPECT_EQ(loadPictureAddress(conn(), u"SP7"_s, 2), u"http://example.invalid/a.jpg"_s);
    EXPECT_TRUE(similar(decodeJpeg(loadPictureBlob(conn(), u"SP7"_s, 19)), testImage()));
}

TEST(PictureCache, KeepsFilesInTheDataFolder) {
    QTemporaryDir home;
    qputenv("LEDGERDESK_HOME", home.path().toUtf8());
    const QByteArray jpeg = encodeJpeg(testImage());
    const QString path = CachePicture(u"SP9"_s, 2, jpeg);
    EXPECT_EQ(path, home.path() + u"/images/SP9-02.jpg"_s);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(CachePicture(u"../SP9"_s, 2, jpeg).isEmpty());
    qunsetenv("LEDGERDESK_HOME");
}

class PictureSlots : public ::testing::Test {
protected:
    ld::test::ScriptedResponder responder;
    QTemporaryDir dir;
    PictureSlot slot;
    void SetUp() override {
        slot.resize(100, 100);
        slot.show();
    }
    void TearDown() override { setPictureFileChooser({}); }
};

TEST_F(PictureSlots, LoadAndFit) {
    const QString big = dir.filePath(u"big.jpg"_s);
    writeFile(big, encodeJpeg(testImage(400, 200)));
    EXPECT_TRUE(LoadPictureFile(&slot, big));
    EXPECT_TRUE(slot.hasPicture());
    EXPECT_EQ(slot.hint(), u"单击查看清晰图片"_s);
    const QRect fitted = slot.image()->geometry();
    const QRect inner = slot.contentsRect();
    EXPECT_EQ(fitted.width(), inner.width());                   // width limits
    EXPECT_EQ(fitted.height(), inner.width() / 2);              // aspect kept
    EXPECT_EQ(fitted.center().y(), inner.center().y());         // centred

    const QString small = dir.filePath(u"small.jpg"_s);
    writeFile(small, encodeJpeg(testImage(20, 10)));
    EXPECT_TRUE(LoadPictureFile(&slot, small));
    EXPECT_EQ(slot.image()->size(), QSize(20, 10));

    EXPECT_TRUE(LoadPictureFile(&slot, dir.filePath(u"none.jpg"_s)));
    EXPECT_FALSE(slot.hasPicture());
    EXPECT_EQ(slot.caption(), u"无图"_s);

    const QString broken = dir.filePath(u"broken.jpg"_s);
    writeFile(broken, "garbage");
    EXPECT_FALSE(LoadPictureFile(&slot, broken));
    EXPECT_TRUE(responder.messages().empty());  // reports nothing
}

TEST_F(PictureSlots, ChooseRefusesOtherFilesAndAsksAboutLargeOnes) {
    const QString png = dir.filePath(u"a.png"_s);
    writeFile(png, "x");
    setPictureFileChooser([&](QWidget*) { return png; });
    EXPECT_FALSE(ChoosePicture(&slot, 0));
    EXPECT_EQ(responder.lastText(), u"请选择JPG或JPEG图!"_s);

    // a large JPEG: noise does not compress
    QImage noise(400, 400, QImage::Format_RGB32);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) noise.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 256, (x * y) % 256, (x ^ y) % 256));
    const QString large = dir.filePath(u"LARGE.JPEG"_s);
    writeFile(large, encodeJpeg(noise));
    ASSERT_GT(QFileInfo(large).size(), 204800);
    setPictureFileChooser([&](QWidget*) { return large; });
    responder.answer(false);
    EXPECT_FALSE(ChoosePicture(&slot, 0));
    EXPECT_TRUE(responder.lastText().startsWith(u"保存到数据库的图片超过了200KB"_s));
    EXPECT_FALSE(slot.hasPicture());
    responder.clear();
    EXPECT_TRUE(ChoosePicture(&slot, 2));  // the folder store does not ask
    EXPECT_TRUE(responder.messages().empty());
    EXPECT_TRUE(slot.hasPicture());

    setPictureFileChooser([](QWidget*) { return QString(); });  // cancelled
    EXPECT_FALSE(ChoosePicture(&slot, 0));
    EXPECT_TRUE(slot.hasPicture());
}

TEST_F(PictureSlots, RemoveAsksAndShowLargeOpensThePictureWindow) {
    EXPECT_FALSE(RemovePicture(&slot));
    EXPECT_EQ(responder.lastText(), u"没有图片可以删除!"_s);
    ShowLargePicture(&slot, u"空"_s);
    EXPECT_TRUE(sp_t008_frm.isNull());

    slot.setPicture(testImage(120, 90));
    ShowLargePicture(&slot, u"SP1 苹果"_s);
    ASSERT_FALSE(sp_t008_frm.isNull());
    EXPECT_EQ(sp_t008_frm->windowTitle(), u"SP1 苹果"_s);
    EXPECT_EQ(sp_t008_frm->size(), QSize(126, 115));
    EXPECT_EQ(sp_t008_frm->pos(), QPoint(10, 20));
    const QString out = dir.filePath(u"export.jpg"_s);
    sp_t008_frm->setFileChooser([&](const QString& name) {
        EXPECT_EQ(name, u"SP1 苹果"_s);
        return out;
    });
    ld::test::findRequired<QPushButton>(sp_t008_frm, u"Button1"_s)->click();
    EXPECT_EQ(readPictureFile(out).size(), QSize(120, 90));
    // The same name typed without its suffix: asked about, and kept on a no.
    QFile::resize(out, 5);
    sp_t008_frm->setFileChooser([&](const QString&) { return dir.filePath(u"export"_s); });
    responder.clear();
    responder.answer(false);
    ld::test::findRequired<QPushButton>(sp_t008_frm, u"Button1"_s)->click();
    EXPECT_EQ(responder.texts(), QStringList{u"这个文件名已经存在,要覆盖吗?"_s});
    EXPECT_EQ(QFileInfo(out).size(), 5);
    responder.answer(true);
    ld::test::findRequired<QPushButton>(sp_t008_frm, u"Button1"_s)->click();
    EXPECT_EQ(readPictureFile(out).size(), QSize(120, 90));
    QTest::keyClick(sp_t008_frm, Qt::Key_Escape);
    QTest::qWait(0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sp_t008_frm.isNull());

    responder.answer(false);
    EXPECT_FALSE(RemovePicture(&slot));
    EXPECT_TRUE(slot.hasPicture());
    responder.answer(true);
    EXPECT_TRUE(RemovePicture(&slot));
    EXPECT_FALSE(slot.hasPicture());
    EXPECT_EQ(responder.lastText(), u"真的要删除这张图吗?"_s);
}

TEST_F(PictureSlots, DownloadsFromALocalServer) {
    LocalHttp http;
    http.bodies["/pic"] = encodeJpeg(testImage(50, 40));
    http.bodies["/page"] = "<html>not a picture</html>";

    Ttpthread::start(&slot, http.url(u"/pic"_s));
    EXPECT_EQ(slot.caption(), u"正在加载图片"_s);
    EXPECT_EQ(slot.hint(), http.url(u"/pic"_s));
    ASSERT_TRUE(waitFor([&] { return slot.hasPicture(); }));
    EXPECT_EQ(slot.picture().size(), QSize(50, 40));
    EXPECT_EQ(slot.caption(), QString());
    EXPECT_EQ(slot.hint(), u"单击查看清晰图片"_s);

    Ttpthread::start(&slot, http.url(u"/moved"_s));  // redirects are followed
    ASSERT_TRUE(waitFor([&] { return slot.hasPicture(); }));
    EXPECT_EQ(slot.picture().size(), QSize(50, 40));

    for (const QString& bad : {http.url(u"/page"_s), http.url(u"/missing"_s), u"ftp://127.0.0.1/x.jpg"_s,
                               u"file:///etc/passwd"_s}) {
        SCOPED_TRACE(bad.toStdString());
        Ttpthread::start(&slot, bad);
        ASSERT_TRUE(waitFor([&] { return slot.caption() == u"加载图片失败"; }));
        EXPECT_FALSE(slot.hasPicture());
        EXPECT_EQ(slot.hint(), QString());
    }

    Ttpthread::start(&slot, QString());
    EXPECT_EQ(slot.caption(), u"无图"_s);
}

TEST_F(PictureSlots, ASilentServerTimesOutWithoutBlockingAndLateResultsAreDropped) {
    LocalHttp http;
    http.bodies["/pic"] = encodeJpeg(testImage(50, 40));
    const int previous = Ttpthread::transferTimeout();
    EXPECT_EQ(previous, 16000);
    Ttpthread::setTransferTimeout(300);
    Ttpthread::start(&slot, http.url(u"/silent"_s));
    // The UI thread keeps running events while the server stays silent.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    ASSERT_TRUE(waitFor([&] { return slot.caption() == u"加载图片失败"; }));
    EXPECT_GT(ticks, 3);
    Ttpthread::setTransferTimeout(previous);

    // The operator moves on before the first picture arrives: only the newest lands.
    PictureSlot other;
    Ttpthread::start(&other, http.url(u"/pic"_s));
    Ttpthread::start(&other, http.url(u"/page"_s));
    ASSERT_TRUE(waitFor([&] { return other.caption() == u"加载图片失败"; }));
    QTest::qWait(200);
    EXPECT_FALSE(other.hasPicture());
    EXPECT_GE(http.requests, 2);
}
