#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/cups_client.h"
#include "support/pdf_tools.h"
#include "support/private_cups.h"
#include "support/scratch_dir.h"

namespace catprint::platform {

void PrintTo(CupsReadiness readiness, std::ostream* out) {
  constexpr const char* kNames[] = {"kReady", "kNoServer", "kNoSuchQueue"};
  *out << kNames[static_cast<int>(readiness)];
}

namespace {

using testing::PrivateCups;

// Sets an environment variable for a block; the old value comes back after it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A socket that takes connections and never answers them, as a server that has hung does.
class SilentServer {
 public:
  explicit SilentServer(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd_, 8) != 0) {
      ADD_FAILURE() << "cannot listen on " << path;
    }
  }
  ~SilentServer() { close(fd_); }

 private:
  int fd_;
};

// A one-page PDF that says text, made as the program's renderings make theirs.
std::string PdfSaying(const char* text) {
  std::string pdf;
  auto append = [](void* out, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  };
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append, &pdf, 595, 842);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 24);
  cairo_move_to(cr, 72, 144);
  cairo_show_text(cr, text);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);  // finishes the document
  // cairo and fontconfig keep their font caches for the life of the process; the leak checker
  // of the sanitizer build counts them unless they are let go.
  cairo_debug_reset_static_data();
  FcFini();
  return pdf;
}

// The text pdftotext reads from a PDF.
std::string TextOfPdf(const std::string& pdf) {
  testing::ScratchDir dir("catprint-cups-pdf");
  testing::PutFile(dir.PathOf("job.pdf"), pdf);
  return testing::PdfText(dir.PathOf("job.pdf"));
}

// A server that has hung must not hang the program with it.
TEST(CupsClientAlone, ServerThatNeverAnswersIsNoServer) {
  testing::ScratchDir dir("catprint-cups-silent");
  SilentServer silent(dir.PathOf("cups.sock"));
  ScopedEnv server("CUPS_SERVER", dir.PathOf("cups.sock"));
  EXPECT_EQ(CheckCupsDestination("any"), CupsReadiness::kNoServer);
}

// One private server for the whole suite: each test leaves it as it found it.
class CupsClient : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (PrivateCups::Unsupported().empty()) cups_ = std::make_unique<PrivateCups>();
  }
  static void TearDownTestSuite() { cups_.reset(); }
  void SetUp() override {
    if (!cups_) GTEST_SKIP() << "no private CUPS server: " << PrivateCups::Unsupported();
    ASSERT_TRUE(cups_->Started()) << cups_->Failure();
  }

  static inline std::unique_ptr<PrivateCups> cups_;
};

TEST_F(CupsClient, ChecksTheQueueOnTheServerTheEnvironmentNamesNow) {
  EXPECT_EQ(CheckCupsDestination(cups_->QueueName()), CupsReadiness::kReady);
  EXPECT_EQ(CheckCupsDestination("no-such-queue"), CupsReadiness::kNoSuchQueue);
  {
    ScopedEnv default_queue("LPDEST", cups_->QueueName());
    EXPECT_EQ(CheckCupsDestination(""), CupsReadiness::kReady);
  }
  {
    ScopedEnv elsewhere("CUPS_SERVER", cups_->Server() + ".gone");
    EXPECT_EQ(CheckCupsDestination(cups_->QueueName()), CupsReadiness::kNoServer);
  }
  EXPECT_EQ(CheckCupsDestination(cups_->QueueName()), CupsReadiness::kReady);
}

TEST_F(CupsClient, SubmittedPdfReachesTheQueue) {
  if (std::string why = testing::PdfToolsMissing(); !why.empty()) GTEST_SKIP() << why;
  const std::string pdf = PdfSaying("HELLO CUPS");
  ASSERT_EQ(SubmitCupsDocument(cups_->QueueName(), "CATPRINT listing", pdf), "");
  const std::string job = cups_->WaitForCapturedJob();
  ASSERT_FALSE(job.empty()) << "no job captured; the server logged:\n" << cups_->ErrorLog();
  EXPECT_NE(TextOfPdf(job).find("HELLO CUPS"), std::string::npos);
}

TEST_F(CupsClient, SubmitSaysWhyNothingWasPrinted) {
  const std::string pdf = PdfSaying("LOST");
  EXPECT_NE(SubmitCupsDocument("no-such-queue", "lost", pdf), "");
  ScopedEnv elsewhere("CUPS_SERVER", cups_->Server() + ".gone");
  const std::string reason = SubmitCupsDocument(cups_->QueueName(), "lost", pdf);
  EXPECT_NE(reason.find(cups_->Server() + ".gone"), std::string::npos) << reason;
}

}  // namespace
}  // namespace catprint::platform
