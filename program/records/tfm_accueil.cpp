/*
 * Runs the home page: a list of today's appointments, a slowly scrolling news panel and a grid of
 * buttons leading to other pages, forms and outside programs. The constructor builds the controls,
 * applies edition and language, then fills the list and starts loading the news. The panels lie in
 * no layout: FormResize() places them from their sizes and hidden state, so a change of visibility
 * has to be followed by a call to it. News text arrives either at once from a local page or later
 * from the network, and both ways end in webDocumentComplete(), which may start the scroll timer.
 */
#include "records/tfm_accueil.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "exchange/outside_programs.h"
#include "platform/canvas.h"
#include "platform/ini.h"
#include "platform/prompt.h"
#include "records/home_layout.h"
#include "records/news_feed.h"
#include "records/tfm_agenda.h"
#include "records/tfm_contact.h"
#include "records/tfm_param.h"
#include "shell/configuration.h"
#include "shell/control_tag.h"
#include "shell/form_style.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/tf_about.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace {

// Both greys have three equal bytes (0x1C1C1C and 0xD5D5D5), so the channel order used by
// colorFromRef does not affect them.
constexpr uint32_t kDarkGrey = 1842204;
constexpr uint32_t kLightGrey = 14013909;
constexpr uint8_t kLightEdition = 2;
// Milliseconds between scroll steps. Each tick moves one unit, so 400 units take 400 x 0.15 = 60
// seconds.
constexpr int kScrollInterval = 150;
constexpr int kButtonSize = 120;
constexpr int kDecoButtons = 4;
constexpr int kBrowserMargin = 32;
constexpr int kBrowserTop = 16;
// %1 takes the path and %2 the hint on where the file belongs. Both are filled by a single arg()
// call, so a path that itself contains "%2" is not substituted again.
const char* const kMissingFile = "Le fichier n'existe pas : %1\n%2";
const char* const kManualWhere = "Le manuel est attendu dans le dossier des documents.";
const char* const kSupportWhere =
    "Le programme d'assistance à distance est attendu dans le dossier du programme.";
const char* const kShoeSizeWhere = "Le programme des pointures est indiqué dans les réglages.";
const char* const kRemoteSupport = "TeamViewerQL.exe";

// Returned by reference to a function-local static, so SetOnlineForTests() replaces the very
// object that Online() consults. It is empty until then.
std::function<bool()>& OnlineCheck() {
  static std::function<bool()> check;
  return check;
}

// A check that has been set wins outright. Otherwise a reachability backend is loaded on first
// need; with no backend the answer is false, and so it is for every state but Online, such as
// Local or Unknown.
bool Online() {
  if (OnlineCheck()) return OnlineCheck()();
  if (QNetworkInformation::instance() == nullptr &&
      !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
    return false;
  const QNetworkInformation* info = QNetworkInformation::instance();
  return info != nullptr && info->reachability() == QNetworkInformation::Reachability::Online;
}

QFrame* Panel(const char* name, QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(name));
  return panel;
}

QString Text(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

}  // namespace

void TfmAccueil::SetOnlineForTests(std::function<bool()> online) {
  OnlineCheck() = std::move(online);
}

// agenda and param may be null; Agenda() and Param() then look for the long-lived instances.
// BuildControls() has to come first, because the rest reaches controls through members and through
// findChild() by object name: a renamed label would give a null pointer here.
TfmAccueil::TfmAccueil(Configuration& config, TF_Data& data, TfmAgenda* agenda, TfmParam* param,
                       QWidget* parent)
    : QWidget(parent), config_(config), data_(data), agenda_(agenda), param_(param) {
  setObjectName(QStringLiteral("fmAccueil"));
  BuildControls();
  const bool light = config_.EditionCode == kLightEdition;
  panel1_->setStyleSheet(QStringLiteral("QFrame#Panel1 { background: %1; }")
                             .arg(platform::colorFromRef(light ? kLightGrey : kDarkGrey).name()));
  if (light) {
    SetTag(pRecap_, 50);
    SetTag(pWeb_, 50);
    for (const char* picture : {"Image1", "Image2"})
      findChild<QLabel*>(QString::fromLatin1(picture))->hide();
  }
  // Titles and the product label stand out of the background.
  const QString ink = light ? QStringLiteral("black") : QStringLiteral("white");
  for (const char* label : {"labRdv", "labInfo", "lSoft"})
    findChild<QLabel*>(QString::fromLatin1(label))
        ->setStyleSheet(QStringLiteral("color: %1;").arg(ink));
  lSoft_->setText(config_.EditionCode == 6 || config_.EditionCode == 17
                      ? config_.ApplicationTitle
                      : config_.ApplicationTitle.toUpper());
  // A missing or unreadable picture leaves the pixmap null, which this test and FormResize() both
  // check, so the page simply has no picture.
  background_.load(Text(config_.ProgramFolder / "fond.jpg"));
  if (!background_.isNull()) img_->setPixmap(background_);
  pageLoaded_ = false;
  // Has to be decided before LoadNews(), which does nothing when this panel is hidden.
  pWeb_->setVisible(config_.Language == kFrenchLanguage);
  const TfmParam* settings = Param();
  pRecap_->setVisible(settings == nullptr || settings->TodayOnHome());
  RefreshToday();
  // The button is blanked and disabled rather than hidden, so it keeps its cell in the grid.
  if (!config_.ShoeSizeProgramFound) {
    auto* taldor = findChild<QToolButton*>(QStringLiteral("B_Taldor"));
    taldor->setEnabled(false);
    taldor->setText(QString());
    taldor->setIcon(QIcon());
  }
  LoadNews();
  ApplyFormStyle(this, config_);
}

TfmAccueil::~TfmAccueil() = default;

// Looked up again at each call when none was passed in, so an agenda created after this page is
// still found. Callers must accept null.
TfmAgenda* TfmAccueil::Agenda() const {
  return agenda_ != nullptr ? agenda_ : LongLived<TfmAgenda>();
}

// The cast works only once the page sits inside the main window; as a window of its own it falls
// back to the registered link, which callers test for null.
MainWindowLink* TfmAccueil::Main() const {
  // Docked in its page, the home page lies in the main window.
  if (auto* main = dynamic_cast<MainWindowLink*>(window())) return main;
  return MainLink();
}

TfmParam* TfmAccueil::Param() const {
  return param_ != nullptr ? param_ : LongLived<TfmParam>();
}

// The tag is stored on the button and read back at click time, where it becomes the argument of
// the click handler.
QToolButton* TfmAccueil::PageButton(const char* name, const QString& caption, int tag,
                                    QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(caption);
  SetTag(button, tag);
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setFixedSize(kButtonSize, kButtonSize);
  button->setIconSize(QSize(48, 48));
  return button;
}

// Only Panel1 is managed by the page's layout. Its child panels get their geometry from
// FormResize(), so they need a usable size of their own before the first call.
void TfmAccueil::BuildControls() {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  panel1_ = Panel("Panel1", this);
  page->addWidget(panel1_);
  img_ = new QLabel(panel1_);
  img_->setObjectName(QStringLiteral("Img"));
  // Scaling is done by FormResize() with the aspect ratio kept; scaled contents would stretch the
  // picture to the label.
  img_->setScaledContents(false);
  img_->setAlignment(Qt::AlignCenter);

  pRecap_ = Panel("P_Recap", panel1_);
  auto* recap = new QVBoxLayout(pRecap_);
  auto* recapTitle = new QHBoxLayout;
  auto* image1 = new QLabel(pRecap_);
  image1->setObjectName(QStringLiteral("Image1"));
  image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(24, 24));
  auto* labRdv = new QLabel(QStringLiteral("Rendez-vous du jour"), pRecap_);
  labRdv->setObjectName(QStringLiteral("labRdv"));
  recapTitle->addWidget(image1);
  recapTitle->addWidget(labRdv, 1);
  recap->addLayout(recapTitle);
  sgRecap_ = new QTableWidget(1, 1, pRecap_);
  sgRecap_->setObjectName(QStringLiteral("sgRecap"));
  sgRecap_->horizontalHeader()->hide();
  sgRecap_->verticalHeader()->hide();
  sgRecap_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgRecap_->setSelectionMode(QAbstractItemView::NoSelection);
  recap->addWidget(sgRecap_, 1);

  pBoutons_ = Panel("P_Boutons", panel1_);
  auto* buttons = new QGridLayout(pBoutons_);
  lSoft_ = new QLabel(pBoutons_);
  lSoft_->setObjectName(QStringLiteral("lSoft"));
  lSoft_->setAlignment(Qt::AlignCenter);
  QFont big = lSoft_->font();
  big.setPointSize(20);
  big.setBold(true);
  lSoft_->setFont(big);
  buttons->addWidget(lSoft_, 0, 0, 1, 3);
  QStyle* s = style();
  struct Def {
    const char* name;
    QString caption;
    int tag;
    QStyle::StandardPixmap icon;
  };
  // A tag has meaning only together with its handler: tag 1 on B_Agenda is a page for
  // B_AgendaClick(), while on B_TeamView it picks the support program in B_ManuelClick().
  // SP_CustomBase marks an entry without an icon.
  const Def defs[] = {
      {"B_Agenda", QStringLiteral("Agenda"), 1, QStyle::SP_FileDialogContentsView},
      {"B_Patient", QStringLiteral("Patient"), 2, QStyle::SP_DirHomeIcon},
      {"B_Test", QStringLiteral("Test plateforme"), 4, QStyle::SP_ComputerIcon},
      {"B_Exam", QString(), 3, QStyle::SP_CustomBase},
      {"B_Contact", QStringLiteral("Contact"), 0, QStyle::SP_MessageBoxInformation},
      {"B_TeamView", QStringLiteral("TeamViewer"), 1, QStyle::SP_DriveNetIcon},
      {"B_Manuel", QStringLiteral("Manuel"), 0, QStyle::SP_DialogHelpButton},
      {"B_Taldor", QStringLiteral("Taldor"), 2, QStyle::SP_DesktopIcon},
      {"SpeedButton3", QString(), 0, QStyle::SP_CustomBase},
  };
  for (size_t i = 0; i < std::size(defs); ++i) {
    const Def& d = defs[i];
    QToolButton* b = PageButton(d.name, d.caption, d.tag, pBoutons_);
    if (d.icon != QStyle::SP_CustomBase) b->setIcon(s->standardIcon(d.icon));
    // Row 0 holds the product label, so buttons start at row 1, three to a row: i = 4 gives row 1
    // + 4 / 3 = 2, column 4 % 3 = 1.
    buttons->addWidget(b, 1 + static_cast<int>(i) / 3, static_cast<int>(i) % 3);
    const QString name = QString::fromLatin1(d.name);
    // The order of these tests matters. B_Contact also has tag 0 and must be caught by name before
    // the tag 0 test, or it would open the manual.
    if (name == QLatin1String("B_Exam") || name == QLatin1String("SpeedButton3")) {
      b->setEnabled(false);
    } else if (name == QLatin1String("B_Contact")) {
      connect(b, &QToolButton::clicked, this, &TfmAccueil::B_ContactClick);
    } else if (d.tag == 0 || name == QLatin1String("B_TeamView") ||
               name == QLatin1String("B_Taldor")) {
      connect(b, &QToolButton::clicked, this, [this, b] { B_ManuelClick(TagOf(b)); });
    } else {
      connect(b, &QToolButton::clicked, this, [this, b] { B_AgendaClick(TagOf(b)); });
    }
  }
  // FormResize() reads this size and only moves the panel, so it must be fitted to its buttons
  // here, after the last one is added.
  pBoutons_->adjustSize();

  // Two columns of disabled, empty buttons used purely as decoration; FormResize() shows or hides
  // both together.
  for (int k = 0; k < 2; ++k) {
    deco_[k] = Panel(k == 0 ? "P_Boutons_0" : "P_Boutons_1", panel1_);
    auto* column = new QVBoxLayout(deco_[k]);
    for (int i = 0; i < kDecoButtons; ++i) {
      auto* b = new QToolButton(deco_[k]);
      b->setFixedSize(kButtonSize, kButtonSize);
      b->setEnabled(false);
      column->addWidget(b);
    }
    deco_[k]->adjustSize();
  }

  pWeb_ = Panel("P_web", panel1_);
  auto* image2 = new QLabel(pWeb_);
  image2->setObjectName(QStringLiteral("Image2"));
  image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
  image2->move(8, 8);
  auto* labInfo = new QLabel(QStringLiteral("Informations"), pWeb_);
  labInfo->setObjectName(QStringLiteral("labInfo"));
  labInfo->move(40, 12);
  web_ = new QTextBrowser(pWeb_);
  web_->setObjectName(QStringLiteral("web"));
  // The news are read, never followed: no link opens, nothing remote is loaded.
  web_->setOpenLinks(false);
  web_->setOpenExternalLinks(false);
  // The bar is hidden but still holds the position, which tmScrollTimer() advances.
  web_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  checkBox1_ = new QCheckBox(QStringLiteral("web"), panel1_);
  checkBox1_->setObjectName(QStringLiteral("CheckBox1"));
  checkBox1_->setChecked(true);
  checkBox1_->hide();
  connect(checkBox1_, &QCheckBox::clicked, this, &TfmAccueil::CheckBox1Click);

  tmScroll_ = new QTimer(this);
  tmScroll_->setObjectName(QStringLiteral("tmScroll"));
  tmScroll_->setInterval(kScrollInterval);
  connect(tmScroll_, &QTimer::timeout, this, &TfmAccueil::tmScrollTimer);
}

// Tries the feed named in the settings and falls back to Default.html in the program folder. If
// that file is missing too, the browser stays empty and scrolling is not started from here.
void TfmAccueil::LoadNews() {
  if (pWeb_->isHidden()) return;
  const platform::IniFile settings(config_.ProgramSettings());
  const QString feed =
      QString::fromStdString(settings.readString("Accueil", "NewsFeed", std::string()));
  const QString local = Text(config_.ProgramFolder / "Default.html");
  // Captures the path by value because the network reply uses this lambda after LoadNews() has
  // returned.
  auto showLocal = [this, local] {
    if (!QFileInfo::exists(local)) return;
    web_->setSource(QUrl::fromLocalFile(local));
    webDocumentComplete();
  };
  // The address is tested first, so a refused one never triggers the connectivity check.
  if (!NewsFeedAddressAllowed(feed) || !Online()) {
    showLocal();
    return;
  }
  network_ = new QNetworkAccessManager(this);
  QNetworkRequest request{QUrl(feed)};
  // Redirects are followed, except from https down to http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply* reply = network_->get(request);
  // With this page as context object, the handler is dropped if the page is destroyed before the
  // reply ends.
  connect(reply, &QNetworkReply::finished, this, [this, reply, showLocal] {
    // The reply is the sender of the running signal, so it is released later by the event loop and
    // stays readable below.
    reply->deleteLater();
    const QString html =
        reply->error() == QNetworkReply::NoError ? NewsFeedHtml(reply->readAll()) : QString();
    // Empty covers both a network error and a feed from which no HTML could be made.
    if (html.isEmpty()) {
      showLocal();
      return;
    }
    web_->setHtml(html);
    webDocumentComplete();
  });
}

void TfmAccueil::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormResize();
}

void TfmAccueil::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

// At least one row is kept: no agenda or an empty list gives max(1, 0) = 1 blank row. Old items
// are cleared first, and the table owns the new ones.
void TfmAccueil::RefreshToday() {
  QStringList lines;
  if (TfmAgenda* agenda = Agenda()) agenda->TodayList(lines);
  sgRecap_->clearContents();
  sgRecap_->setRowCount(std::max<int>(1, static_cast<int>(lines.size())));
  for (int i = 0; i < lines.size(); ++i) sgRecap_->setItem(i, 0, new QTableWidgetItem(lines[i]));
  sgRecap_->setCurrentCell(-1, -1);
}

// While the news panel is hidden, the call leaves the timer as it is.
void TfmAccueil::SetScrolling(bool on) {
  if (pWeb_->isHidden()) return;
  if (on) {
    tmScroll_->start();
  } else {
    tmScroll_->stop();
  }
}

bool TfmAccueil::Scrolling() const {
  return tmScroll_->isActive();
}

// The news may arrive while the user is on another tab, so the timer starts only if the home tab
// is current.
void TfmAccueil::webDocumentComplete() {
  pageLoaded_ = true;
  MainWindowLink* main = Main();
  if (main != nullptr && main->PC_PAGE()->currentIndex() == kPageAccueil) tmScroll_->start();
}

// The scroll bar clamps its value, so at the end of the text further ticks have no effect; the
// text does not jump back to the top.
void TfmAccueil::tmScrollTimer() {
  QScrollBar* bar = web_->verticalScrollBar();
  bar->setValue(bar->value() + 1);
}

void TfmAccueil::CheckBox1Click() {
  pWeb_->setVisible(checkBox1_->isChecked());
  FormResize();
}

void TfmAccueil::SetRecapShown(bool shown) {
  pRecap_->setVisible(shown);
  FormResize();
}

// Gathers sizes and visibility, lets ComputeHomeLayout() do the arithmetic, then applies the
// result. The recap and news panels take a full rectangle; buttons and decoration keep their size
// and take just the top left corner.
void TfmAccueil::FormResize() {
  HomeLayoutInput in;
  in.Page = panel1_->size();
  in.Buttons = pBoutons_->size();
  in.DecoWidth = deco_[0]->width();
  // isHidden() reports the panel's own setting. isVisible() would also be false while the page
  // itself is not on screen, and space would be laid out wrongly.
  in.RecapShown = !pRecap_->isHidden();
  in.WebShown = !pWeb_->isHidden();
  const HomeLayout out = ComputeHomeLayout(in);
  pRecap_->setGeometry(out.Recap);
  pWeb_->setGeometry(out.Web);
  pBoutons_->move(out.Buttons.topLeft());
  deco_[0]->move(out.Deco0.topLeft());
  deco_[1]->move(out.Deco1.topLeft());
  for (QFrame* deco : deco_) deco->setVisible(out.DecoShown);
  // The picture keeps to the right edge at full height: a page 1200 wide with a picture width of
  // 800 puts it at x = 400.
  img_->setGeometry(in.Page.width() - out.PictureWidth, 0, out.PictureWidth, in.Page.height());
  // Scaled afresh from the loaded original each time; rescaling the displayed pixmap would lose
  // sharpness with every resize.
  if (!background_.isNull())
    img_->setPixmap(
        background_.scaled(img_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  // Keeps the picture behind the panels that overlap it.
  img_->lower();
  // The top 16 + 24 = 40 pixels are left to the icon and title. A 300 x 400 panel gives a 268 x
  // 360 browser, and a panel too small for the margins gives 0 instead of a negative size.
  web_->setGeometry(0, kBrowserTop + 24, std::max(0, out.Web.width() - kBrowserMargin),
                    std::max(0, out.Web.height() - kBrowserTop - 24));
  sgRecap_->setColumnWidth(0, std::max(0, sgRecap_->width() - 4));
}

// Scrolling stops before the page is left. The tabs are revealed before ChangePage(), and
// PlateTest() runs after it, with the acquisition page already requested.
void TfmAccueil::B_AgendaClick(int tag) {
  SetScrolling(false);
  MainWindowLink* main = Main();
  if (main == nullptr) return;
  QTabWidget* pages = main->PC_PAGE();
  // At start every tab is hidden and the home page is the only screen.
  if (!pages->isTabVisible(kPageAccueil) && !pages->isTabVisible(kPagePatient)) {
    for (int page = 0; page < pages->count(); ++page) pages->setTabVisible(page, true);
    if (config_.EditionCode == kLightEdition) pages->setTabVisible(kPageVideo, false);
  }
  main->ChangePage(tag);
  if (tag == kPageAcquisition) main->PlateTest();
}

void TfmAccueil::B_ContactClick() {
  if (config_.EditionCode == 0) {
    TfmContact contact(config_, this);
    contact.exec();
    return;
  }
  TF_About about(config_, this);
  about.exec();
}

// Picks a file by tag, checks that it exists, then launches it: 2 is the shoe size program, 1 the
// support program, and 0 falls to the default, the manual in the user's language.
void TfmAccueil::B_ManuelClick(int tag) {
  std::filesystem::path file;
  const char* where = kManualWhere;
  switch (tag) {
    case 2:
      file = config_.ShoeSizeProgramPath;
      where = kShoeSizeWhere;
      break;
    case 1:
      file = config_.ProgramFolder / kRemoteSupport;
      where = kSupportWhere;
      break;
    default:
      file = config_.DocumentsFolder /
             (config_.Language == kFrenchLanguage ? "ManuelUtilisation.pdf" : "UserManual.pdf");
      break;
  }
  std::error_code error;
  // An empty path means nothing was configured. The error_code overload turns an unreadable path
  // into false instead of an exception, and a folder is refused as well.
  if (file.empty() || !std::filesystem::is_regular_file(file, error)) {
    // The file the user looks for, and where it is to be put.
    platform::showMessage(QString::fromUtf8(kMissingFile)
                              .arg(QDir::toNativeSeparators(Text(file)), QString::fromUtf8(where))
                              .toStdString());
    return;
  }
  OutsideLaunch launch;
  // The manual is handed over as a document URL. A program is given by path and runs in its own
  // folder: /opt/x/tool gets /opt/x as working folder.
  if (tag == 0) {
    launch.document = QUrl::fromLocalFile(Text(file));
  } else {
    launch.program = Text(file);
    launch.workingFolder = Text(file.parent_path());
  }
  LaunchOutside(launch);
}

}  // namespace vard99
