// SerialLinkPort on a pty pair: clearing the input drops what the line held at that moment, and
// what comes after still arrives, also when Qt had already been told of the dropped bytes.
#include <gtest/gtest.h>

#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QtCore/qtestsupport_core.h>

#include "qtlink/serial_link_port.h"

namespace {

class PortOnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[256] = {};
    ASSERT_EQ(openpty(&master_, &slave_, name, nullptr, nullptr), 0);
    settings_.Port = name;
    settings_.BaudRate = 9600;
    settings_.DataBits = "8";
    settings_.StopBits = "1";
    settings_.Parity = "None";
    settings_.FlowControl = "None";
    PortOpenFailure failure;
    ASSERT_TRUE(port_.Open(settings_, &failure)) << failure.Reason;
    QObject::connect(&port_, &SerialLinkPort::lineError, [this] { ++lineErrors_; });
  }
  void TearDown() override {
    port_.Close();
    close(slave_);
    close(master_);
  }

  // Sends from the instrument's side and waits until the bytes wait at the program's side.
  void Send(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    for (int i = 0; i < 1000; ++i) {
      int queued = 0;
      ioctl(slave_, FIONREAD, &queued);
      if (queued >= int(bytes.size())) return;
      usleep(1000);
    }
    FAIL() << "the bytes never arrived";
  }

  // Runs the event loop until bytes are reported (or two seconds pass).
  void WaitForBytes() {
    QEventLoop loop;
    QObject::connect(&port_, &SerialLinkPort::bytesArrived, &loop, &QEventLoop::quit);
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
  }

  static QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "serial_link_port_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
  }

  QCoreApplication& app_ = App();
  int master_ = -1, slave_ = -1;
  PortSettings settings_;
  SerialLinkPort port_;
  int lineErrors_ = 0;
};

TEST_F(PortOnPty, ClearedBytesAreDroppedAndLaterOnesArrive) {
  Send("AB");
  port_.Clear(true, false);
  Send("C");
  WaitForBytes();
  EXPECT_EQ(port_.BytesWaiting(), 1u);
  EXPECT_EQ(port_.Read(10), "C");
  EXPECT_EQ(lineErrors_, 0);
}

// The event loop learns that bytes are there, then a handler that runs first clears the input
// (the transfer starting, or the upload's poll): Qt must go on reading.
TEST_F(PortOnPty, AClearBetweenTheNoticeAndTheReadLeavesTheLineWorking) {
  Send("AB");
  bool cleared = false;
  QTimer::singleShot(0, &port_, [this, &cleared] {
    port_.Clear(true, true);
    cleared = true;
  });
  ASSERT_TRUE(QTest::qWaitFor([&cleared] { return cleared; }));
  EXPECT_EQ(port_.BytesWaiting(), 0u);
  Send("C");
  WaitForBytes();
  EXPECT_EQ(port_.Read(10), "C");
  EXPECT_EQ(lineErrors_, 0);
}

// Why a port did not open comes back whole from Open: the port as named and the system's words.
TEST(PortThatCannotBeOpened, TellsThePortAndTheReason) {
  const struct {
    const char* Label;
    std::string Port;
    const char* Reason;
  } cases[] = {
      {"no port named", "", "No serial port"},
      {"no such device", "/nonexistent/ttyUSB9", "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    SerialLinkPort port;
    PortSettings settings;
    settings.Port = c.Port;
    PortOpenFailure failure;
    EXPECT_FALSE(port.Open(settings, &failure));
    EXPECT_EQ(failure.Port, c.Port);
    EXPECT_EQ(failure.Reason, c.Reason);
    EXPECT_FALSE(failure.PermissionDenied);
    EXPECT_FALSE(port.IsOpen());
  }
}

}  // namespace
