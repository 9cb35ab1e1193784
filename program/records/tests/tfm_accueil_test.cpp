// The home page: where its panels go, the list of today, the news shown without running
// anything remote, the outside programs and manuals, and the notices.
#include "records/tfm_accueil.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <fstream>

#include "exchange/outside_programs.h"
#include "platform/ini.h"
#include "platform/prompt.h"
#include "platform/tests/qt_test_app.h"
#include "records/home_layout.h"
#include "records/news_feed.h"
#include "records/tf_cnil.h"
#include "records/tfm_contact.h"
#include "records/tfm_news.h"
#include "records/tfm_param.h"
#include "shell/tests/program_db_fixture.h"

namespace vard99 {
namespace {

TEST(HomeLayout, PanelsByWhatIsShown) {
  // One input serves the whole test: each block changes only the fields it names and keeps the
  // others from the block before.
  HomeLayoutInput in;
  in.Page = QSize(1400, 900);
  in.Buttons = QSize(400, 500);
  in.DecoWidth = 130;
  // a = min((1400 - 400 - 64) / 2, 600) = 468; b = 64; c = 16; d = 16; e = 200.
  in.RecapShown = in.WebShown = true;
  HomeLayout out = ComputeHomeLayout(in);
  EXPECT_EQ(out.Recap, QRect(16, 200, 468, 500));
  EXPECT_EQ(out.Web, QRect(1400 - 468 - 16, 200, 468, 500));
  // With both panels shown the row fills the page exactly: list 16 to 484, buttons 500 to 900,
  // news 916 to 1384, with 16 between neighbours and at both edges.
  EXPECT_EQ(out.Buttons.topLeft(), QPoint(16 + 468 + 16, 200));
  EXPECT_FALSE(out.DecoShown);
  // The picture keeps the proportion of 332 to 1080 at the height of the page. In whole numbers
  // 900 x 332 / 1080 gives 276.
  EXPECT_EQ(out.PictureWidth, 900 * 332 / 1080);

  // Neither list nor news: the buttons sit in the middle, a decoration panel on each side.
  in.RecapShown = in.WebShown = false;
  out = ComputeHomeLayout(in);
  EXPECT_TRUE(out.DecoShown);
  // QRect takes its right edge as the last pixel inside, so 400 wide from 500 ends at 899 and the
  // centre rounds down to 699, one less than half the page.
  EXPECT_EQ(out.Buttons.center().x(), 1400 / 2 - 1);
  // The + 1 turns the last pixel inside into the first one after the panel; 16 is then the gap
  // between the two.
  EXPECT_EQ(out.Deco0.right() + 1 + 16, out.Buttons.left());
  EXPECT_EQ(out.Buttons.right() + 1 + 16, out.Deco1.left());

  // The list alone: decoration, buttons, decoration follow it.
  in.RecapShown = true;
  out = ComputeHomeLayout(in);
  // Traced through: the list ends at 484, the decoration starts at 500, the buttons at 646 and the
  // second decoration at 1062.
  EXPECT_EQ(out.Deco0.left(), 16 + 468 + 16);
  EXPECT_EQ(out.Buttons.left(), out.Deco0.left() + 130 + 16);
  EXPECT_EQ(out.Deco1.left(), out.Buttons.left() + 400 + 16);

  // The news alone on a wide page leave room for the picture.
  in.RecapShown = false;
  in.WebShown = true;
  in.Page = QSize(1920, 1080);
  out = ComputeHomeLayout(in);
  // Here (1920 - 400 - 64) / 2 is 728, so the limit of 600 applies, and c becomes (1920 - 400 -
  // 1200) / 4 = 80. The news start at 908 and end at 1508, which leaves 80 and then the 332 of the
  // picture.
  const int a = std::min((1920 - 400 - 64) / 2, 600);
  const int c = (1920 - 400 - 2 * a) / 4;
  EXPECT_EQ(out.Web.left(), 1920 - a - 332 - c);
  EXPECT_EQ(out.Deco1.right() + 1 + c, out.Web.left());
  EXPECT_EQ(out.Buttons.right() + 1 + 16, out.Deco1.left());
}

TEST(NewsFeed, TitlesAndSummariesAsTextOnly) {
  // The markup in the first description is escaped, as feeds usually send it: reading the XML
  // turns it back into tags, so they must be dropped after that step and not before.
  const QByteArray rss =
      "<rss><channel><title>Site</title><item><title>Version 6</title>"
      "<description>&lt;p&gt;New &lt;b&gt;agenda&lt;/b&gt;&lt;script&gt;alert(1)&lt;/script&gt;"
      "&lt;img src=\"http://x/y.png\"&gt;&lt;/p&gt;</description></item>"
      "<item><title>A &amp; B</title><description>plain</description></item></channel></rss>";
  const QString html = NewsFeedHtml(rss);
  EXPECT_TRUE(html.contains("<h3>Version 6</h3>")) << html.toStdString();
  EXPECT_TRUE(html.contains("New agenda")) << html.toStdString();
  // The ampersand is decoded on reading and has to be escaped again on writing, otherwise the
  // title would be broken HTML.
  EXPECT_TRUE(html.contains("<h3>A &amp; B</h3>")) << html.toStdString();
  // "Site" is the title of the channel itself, so finding it would mean that more than the items
  // was taken.
  for (const char* never : {"<script", "<img", "http://", "Site"})
    EXPECT_FALSE(html.contains(never)) << never;
  EXPECT_TRUE(NewsFeedHtml("<rss><channel/></rss>").isEmpty());
  EXPECT_TRUE(NewsFeedAddressAllowed("https://example.org/news.rss"));
  // The last address has the right scheme but no host, so testing the beginning of the text is not
  // enough.
  for (const char* refused : {"", "http://example.org/news.rss", "file:///etc/passwd", "https://"})
    EXPECT_FALSE(NewsFeedAddressAllowed(refused)) << refused;
}

TEST(NewsWindow, EachFamilyItsList) {
  // The number of entries is fixed here, so adding one to this family's list means changing the 12
  // as well.
  EXPECT_EQ(FamilyNews(PlateFamilyCode::Standard).size(), 12);
  EXPECT_FALSE(FamilyNews(PlateFamilyCode::Posture)
                   .contains("- Acquisition posturo avec vidéo synchronisée"));
  EXPECT_FALSE(FamilyNews(PlateFamilyCode::Walkway)
                   .contains("- Enregistrement d'une ou plusieurs mesures en dynamique multiple"));
  EXPECT_TRUE(FamilyNews(PlateFamilyCode::ShortWalkway).isEmpty());
  EXPECT_EQ(VersionNews().front(), "Nouveautés de la version 6.0");
}

// The three ways out of the program are replaced for each test: prompts go to responder_, the
// computer counts as offline unless a test says otherwise, and starting a program or document is
// only noted in launched_.
class HomePageTest : public ProgramDbTest {
 protected:
  void SetUp() override {
    ProgramDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    platform::setResponderForTests(&responder_);
    TfmAccueil::SetOnlineForTests([] { return false; });
    SetLauncherForTests([this](const OutsideLaunch& l) {
      // A launch without a program opens a document, so its local path is noted instead. Returning
      // true tells the caller that the launch succeeded.
      launched_.push_back(l.program.isEmpty() ? l.document.toLocalFile() : l.program);
      return true;
    });
  }
  void TearDown() override {
    // The page holds a pointer to the settings window, so it is destroyed first, while the
    // replacements are still in place.
    home_.reset();
    param_.reset();
    SetLauncherForTests(nullptr);
    TfmAccueil::SetOnlineForTests(nullptr);
    ProgramDbTest::TearDown();
    // Taken off last, so a prompt raised while the base fixture closes still finds the responder.
    // It has to be off before responder_ itself is destroyed with the fixture.
    platform::setResponderForTests(nullptr);
  }
  TfmAccueil& Open(const std::string& agenda = {}) {
    // The file is written anew at each call and closed at the end of this statement, before the
    // windows that read it are built. The text follows the section line directly, so a caller may
    // add keys of that section or begin another one.
    std::ofstream(config_.ProgramSettings(), std::ios::binary) << "[Agenda]\n" << agenda;
    param_ = std::make_unique<TfmParam>(config_, data());
    home_ = std::make_unique<TfmAccueil>(config_, data(), nullptr, param_.get());
    // A fixed size makes the places of the panels independent of the screen the tests run on.
    home_->resize(1400, 900);
    home_->show();
    return *home_;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& r : responder_.asked()) out.push_back(r.text);
    return out;
  }
  // Gives null when no widget has that name. Callers cast the result to the type they expect, so
  // renaming or retyping a widget in the page means changing them too.
  QWidget* Named(const char* name) { return home_->findChild<QWidget*>(QString::fromLatin1(name)); }

  platform::ScriptedResponder responder_;
  std::unique_ptr<TfmParam> param_;
  std::unique_ptr<TfmAccueil> home_;
  std::vector<QString> launched_;
};

TEST_P(HomePageTest, EnglishWithoutTheListCentresTheButtonsAndFindsNoManual) {
  config_.Language = 9;
  TfmAccueil& home = Open("cbRdv=0\n");
  EXPECT_TRUE(Named("P_web")->isHidden());
  EXPECT_TRUE(Named("P_Recap")->isHidden());
  const QRect buttons = Named("P_Boutons")->geometry();
  // One pixel of play is allowed because halves are rounded when a width is odd.
  EXPECT_LE(std::abs(buttons.center().x() - Named("Panel1")->width() / 2), 1);
  home.B_ManuelClick(0);
  const std::string manual =
      QDir::toNativeSeparators(
          QString::fromStdString((config_.DocumentsFolder / "UserManual.pdf").string()))
          .toStdString();
  EXPECT_EQ(Messages(), std::vector<std::string>{"Le fichier n'existe pas : " + manual +
                                                 "\nLe manuel est attendu dans le dossier des "
                                                 "documents."});
  std::filesystem::create_directories(config_.DocumentsFolder);
  // The page is the same as before, so the second click finds the manual only if the file is
  // looked for at each click and not once at opening.
  std::ofstream(config_.DocumentsFolder / "UserManual.pdf") << "%PDF";
  home.B_ManuelClick(0);
  ASSERT_EQ(launched_.size(), 1u);
  EXPECT_TRUE(launched_[0].endsWith("UserManual.pdf"));
  // The list switched on from the agenda settings.
  home.SetRecapShown(true);
  EXPECT_FALSE(Named("P_Recap")->isHidden());
}

TEST_P(HomePageTest, OfflineTheLocalPageIsShownAndTodayHasOneEmptyRow) {
  // Written before the page is opened, since the page shows this text already when it opens.
  std::ofstream(config_.ProgramFolder / "Default.html")
      << "<html><body><p>Bienvenue au cabinet</p></body></html>";
  TfmAccueil& home = Open();
  EXPECT_TRUE(home.PageLoaded());
  EXPECT_TRUE(static_cast<QTextBrowser*>(Named("web"))->toPlainText().contains("Bienvenue"));
  auto* recap = static_cast<QTableWidget*>(Named("sgRecap"));
  EXPECT_EQ(recap->rowCount(), 1);
  // No item at all was set in the cell, which is more than an empty text: the single row is there
  // only to keep the table from being bare.
  EXPECT_EQ(recap->item(0, 0), nullptr);
  // The scroll runs only while the news are shown.
  home.SetScrolling(true);
  EXPECT_TRUE(home.Scrolling());
  home.SetScrolling(false);
  EXPECT_FALSE(home.Scrolling());
  // The shoe-size program not found: its button is off; the remote support is missing.
  EXPECT_FALSE(Named("B_Taldor")->isEnabled());
  home.B_ManuelClick(1);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("TeamViewerQL.exe"), std::string::npos);
  EXPECT_NE(Messages()[0].find("dossier du programme"), std::string::npos);
}

TEST_P(HomePageTest, ContactShowsTheDetailsGivenOrSaysWhereTheyAreSet) {
  const struct {
    const char* section;
    int boxes;
    bool told;
  } cases[] = {{"", 0, true}, {"[Contact]\nHeadOffice=Vard SA|1 rue du Port\n", 1, false}};
  for (const auto& c : cases) {
    // Rewriting the file empties it first, so the contact of one case cannot remain for another.
    std::ofstream(config_.ProgramSettings(), std::ios::binary) << c.section;
    TfmContact contact(config_);
    int boxes = 0;
    // The window is not shown here, so isVisible would be false for all boxes. isHidden tells only
    // whether a box was hidden on purpose.
    for (auto* memo : contact.findChildren<QPlainTextEdit*>()) boxes += !memo->isHidden();
    EXPECT_EQ(boxes, c.boxes) << c.section;
    // The label exists only when no contact is set, so its absence is as much a result as its
    // text.
    auto* none = contact.findChild<QLabel*>("lNoContact");
    EXPECT_EQ(none != nullptr, c.told) << c.section;
    if (none != nullptr) {
      EXPECT_TRUE(none->text().contains("[Contact]"));
      EXPECT_TRUE(none->text().contains(
          QDir::toNativeSeparators(QString::fromStdString(config_.ProgramSettings().string()))));
    }
  }
}

TEST_P(HomePageTest, TheNoticeTickedIsNotShownAgain) {
  std::ofstream(config_.ProgramSettings(), std::ios::binary) << "[Main]\nInfoCnil=1\n";
  {
    TtfCnil notice(config_);
    notice.cbAffichage()->setChecked(true);
    notice.done(1);
  }
  // The default is the opposite of what is expected, here and in the last check, so a key that is
  // missing from the file fails the test instead of passing by default.
  EXPECT_FALSE(platform::IniFile(config_.ProgramSettings()).readBool("Main", "InfoCnil", true));
  {
    // The second window is closed without touching its box, and that writes the setting back to
    // shown: closing stores the state of the box both ways.
    TtfCnil notice(config_);
    notice.done(1);
  }
  EXPECT_TRUE(platform::IniFile(config_.ProgramSettings()).readBool("Main", "InfoCnil", false));
}

// A news server on this computer, over TLS with a certificate made for the test, which
// the test's clients trust as they would a real authority's: every request it is sent
// is noted, and each gets the same feed.
class NewsServer {
 public:
  // Any step that fails returns early and leaves ready_ false, so the test can stop with a clear
  // message, for instance on a computer without the openssl command.
  NewsServer() {
    QProcess openssl;
    // The certificate names localhost as an alternative name because clients check the host
    // against that list. Address must use the same name, or the handshake would be refused.
    openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt",
                              "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj",
                              "/CN=localhost", "-addext", "subjectAltName=DNS:localhost", "-keyout",
                              folder_.filePath("key.pem"), "-out", folder_.filePath("cert.pem")});
    if (!openssl.waitForFinished() || openssl.exitCode() != 0) return;
    const QList<QSslCertificate> certificates =
        QSslCertificate::fromPath(folder_.filePath("cert.pem"));
    QFile keyFile(folder_.filePath("key.pem"));
    if (certificates.isEmpty() || !keyFile.open(QIODevice::ReadOnly)) return;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificates.first());
    tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec));
    server_.setSslConfiguration(tls);
    // This signal comes when a connection arrives, before the client has shown that it speaks TLS,
    // so even a plain http client adds to the count.
    QObject::connect(&server_, &QSslServer::startedEncryptionHandshake, [this] { ++connections; });
    // Raised only once the handshake is done, so Serve sees only connections whose TLS works.
    QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, [this] { Serve(); });
    // No port is given, so the system picks a free one and Address asks for it afterwards. Only
    // this computer can connect.
    if (!server_.listen(QHostAddress::LocalHost)) return;
    clientsBefore_ = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = clientsBefore_;
    trusting.addCaCertificate(certificates.first());
    // The default configuration belongs to the whole process and is taken by requests created
    // later, so the server must exist before a page is opened.
    QSslConfiguration::setDefaultConfiguration(trusting);
    ready_ = true;
  }
  ~NewsServer() {
    // Without ready_ the configuration was not changed and clientsBefore_ may not have been
    // filled, so setting it would replace the real default with an empty one.
    if (ready_) QSslConfiguration::setDefaultConfiguration(clientsBefore_);
  }
  bool ready() const { return ready_; }
  std::string Address(const char* scheme, const char* path) const {
    return std::string(scheme) + "://localhost:" + std::to_string(server_.serverPort()) + path;
  }

  int connections = 0;   // TCP connections, whether they spoke TLS or not
  QStringList requests;  // the request lines of the TLS connections

 private:
  void Serve() {
    while (server_.hasPendingConnections()) {
      auto* socket = static_cast<QSslSocket*>(server_.nextPendingConnection());
      QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
        // A request may arrive in several pieces, so they are gathered until the blank line that
        // ends the headers. The buffer is shared by the connections, so requests have to come one
        // after another.
        request_ += socket->readAll();
        if (!request_.contains("\r\n\r\n")) return;
        requests << QString::fromLatin1(request_.left(request_.indexOf("\r\n")));
        request_.clear();
        const QByteArray rss =
            "<rss><channel><item><title>Version 7</title><description>Agenda partag\xc3\xa9"
            "</description></item></channel></rss>";
        // The length counts bytes, not letters: the accented letter takes two in UTF-8.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/rss+xml\r\nContent-Length: " +
                      QByteArray::number(rss.size()) + "\r\nConnection: close\r\n\r\n" + rss);
        // Closes only after the waiting answer has been written.
        socket->disconnectFromHost();
      });
    }
  }

  QTemporaryDir folder_;
  QSslServer server_;
  QSslConfiguration clientsBefore_;
  QByteArray request_;
  bool ready_ = false;
};

TEST_P(HomePageTest, TheNewsAreFetchedOverHttpsOnlyAndOnlyWhileOnline) {
  NewsServer server;
  ASSERT_TRUE(server.ready()) << "no TLS server on this computer";
  std::ofstream(config_.ProgramFolder / "Default.html")
      << "<html><body><p>Bienvenue au cabinet</p></body></html>";
  struct Case {
    const char* what;
    bool online;
    const char* scheme;
    const char* path;
  };
  // The refused ones first: a fetch they started would reach the server before the last.
  const Case cases[] = {{"offline", false, "https", "/offline.rss"},
                        {"plain http", true, "http", "/plain.rss"},
                        {"online over https", true, "https", "/news.rss"}};
  // In each pair the settings window comes first, so the page that points to it is destroyed
  // before it. The list is declared after the server, so the pages also go before the server does.
  std::vector<std::pair<std::unique_ptr<TfmParam>, std::unique_ptr<TfmAccueil>>> pages;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The value is copied into the function, which outlives this pass of the loop until the next
    // one replaces it.
    TfmAccueil::SetOnlineForTests([online = c.online] { return online; });
    TfmAccueil& home = Open("[Accueil]\nNewsFeed=" + server.Address(c.scheme, c.path) + "\n");
    auto* web = static_cast<QTextBrowser*>(Named("web"));
    if (std::string(c.path) != "/news.rss") {
      EXPECT_TRUE(web->toPlainText().contains("Bienvenue")) << web->toPlainText().toStdString();
      // Kept open, so that a fetch it might have started is not dropped.
      pages.emplace_back(std::move(param_), std::move(home_));
      continue;
    }
    // Client and server share this thread, so the answer can arrive only while events are being
    // processed; a plain check here would be too early.
    ASSERT_TRUE(platform::testing::waitUntil([&] {
      return web->toPlainText().contains("Version 7");
    })) << web->toPlainText().toStdString();
    EXPECT_TRUE(web->toPlainText().contains("Agenda partagé"));
    EXPECT_FALSE(web->toPlainText().contains("Bienvenue"));
    EXPECT_TRUE(home.PageLoaded());
  }
  // Both checks are needed. The list shows that the offline page sent nothing over https; the
  // count of 1 shows that the plain http page did not even connect, which the list could not tell,
  // as it holds only requests that came over TLS.
  EXPECT_EQ(server.requests, QStringList{"GET /news.rss HTTP/1.1"});
  EXPECT_EQ(server.connections, 1);
}

INSTANTIATE_PROGRAM_DB_TEST(HomePageTest);

}  // namespace
}  // namespace vard99
