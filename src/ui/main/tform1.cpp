// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/main/tform1.h"

#include "media/cardlibrary.h"
#include "media/musicdevice.h"
#include "media/soundcues.h"
#include "rules/money.h"
#include "rules/spoken.h"
#include "store/datafolder.h"
#include "store/fileerror.h"
#include "store/playerfile.h"
#include "store/playerfiles.h"
#include "store/settingsfile.h"
#include "store/textfile.h"
#include "ui/aboutpas/tform4.h"
#include "ui/double/tform3.h"
#include "ui/focuskeeper.h"
#include "ui/helpwindow.h"
#include "ui/options/tform2.h"
#include "ui/platform.h"
#include "ui/player/tplayers.h"
#include "ui/widgets.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

// Every text of the table but the bet is bold Times New Roman.
QFont TableFont(int pixelSize, bool bold = true, const char* family = "Times New Roman") {
    return PixelFont(family, pixelSize, bold);
}

// Pay-table rows from the bottom (category 1) to the top (category 9): the name label
// and the amount label of each.
constexpr int kFirstNameLabel = 13;
constexpr int kFirstAmountLabel = 22;
constexpr int kRowTops[9] = {224, 200, 176, 152, 128, 104, 80, 56, 32};
// The player box's name, cash and loans start 16 pixels in and end 8 pixels short of
// its right edge (145 pixels wide); a longer text is cut to fit.
constexpr int kPlayerTextWidth = 145 - 16 - 8;

QString LoansText(std::int32_t loans) {
    return loans == 1 ? QStringLiteral("1 loan") : QString("%1 loans").arg(loans);
}

} // namespace

TForm1::TForm1(const Services& services, const QString& programDir, QWidget* parent)
    : QWidget(parent), m_model(*services.random), ProgramDir(programDir), DataDir(ChooseDataDir(programDir)),
      m_services(services), m_autosave([this](const IoError& error) {
          m_services.dialogs->Error(FileErrorText(error, PlayerFile, QString(),
                                                  "Your profile could not be saved. Play goes on, and "
                                                  "the game tries again after every hand and loan and "
                                                  "when it closes."));
      }) {
    m_model.AddListener(&m_autosave);
    setObjectName("Form1");
    setWindowTitle("Quintrel");
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBlack);
    setPalette(palette);
    setFont(TableFont(13, false, "MS Sans Serif"));
    BuildControls();
    new FocusKeeper(this);
    if (m_services.music)
        m_services.music->SetNotify([this] { midiNotify(); });
}

TForm1::~TForm1() {
    m_model.RemoveListener(&m_autosave);
    if (m_services.music)
        m_services.music->SetNotify({});
}

QLabel* TForm1::MakeLabel(int number, int left, int top, int pixelSize, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString("Label%1").arg(number));
    label->setFont(TableFont(pixelSize));
    label->move(left, top);
    Label[number] = label;
    return label;
}

QPushButton* TForm1::MakeButton(const char* name, const QString& caption, QRect geometry, int pixelSize) {
    auto* button = new QPushButton(caption, Panel1);
    button->setObjectName(name);
    button->setFont(TableFont(pixelSize));
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    return button;
}

void TForm1::BuildControls() {
    Panel1 = new BevelPanel(kGreen, BevelPanel::Bevel::Raised, BevelPanel::Bevel::Raised, 4, this);
    Panel1->setObjectName("Panel1");
    Panel1->resize(640, 480);
    Panel1->setFont(TableFont(15));
    Panel1->setStyleSheet(
        "QGroupBox { border: 2px groove #66b366; border-radius: 2px; margin-top: 8px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 8px;"
        "  padding: 0 2px; }"
        "QPushButton { color: black; background: transparent; border: 1px solid;"
        "  border-color: #3aa83a #005a00 #005a00 #3aa83a; }"
        "QPushButton:hover { border-color: #9fdf9f #004d00 #004d00 #9fdf9f; background: #0a8f0a; }"
        "QPushButton:pressed { border-color: #004d00 #9fdf9f #9fdf9f #004d00; background: #007000; }"
        "QPushButton:disabled { color: #2f5f2f; }");

    GroupBox2 = new QGroupBox("No Pay, No Game...", Panel1);
    GroupBox2->setObjectName("GroupBox2");
    GroupBox2->setFont(TableFont(15, true, "Arial"));
    GroupBox2->setGeometry(32, 16, 425, 257);
    for (int row = 0; row < 9; ++row) {
        MakeLabel(kFirstNameLabel + row, 10, kRowTops[row], 17, GroupBox2);
        MakeLabel(kFirstAmountLabel + row, 218, kRowTops[row], 17, GroupBox2);
    }

    GroupBox1 = new QGroupBox("Player:", Panel1);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setFont(TableFont(17));
    GroupBox1->setGeometry(472, 16, 145, 169);
    MakeLabel(1, 10, 24, 15, GroupBox1)->setText("Name:");
    MakeLabel(2, 16, 48, 15, GroupBox1);
    MakeLabel(3, 10, 72, 15, GroupBox1)->setText("Cash:");
    MakeLabel(4, 16, 96, 15, GroupBox1);
    MakeLabel(5, 10, 120, 15, GroupBox1)->setText("Loans:");
    MakeLabel(6, 16, 144, 15, GroupBox1);
    // The name, cash and loans lie on plain felt inside the box's frame: each fills its
    // own background with it, so that the cash changed at every hand repaints the cash
    // alone, not the box and its frame.
    for (int number : {2, 4, 6})
        PaintBackground(Label[static_cast<std::size_t>(number)], kGreen);

    MakeLabel(7, 482, 200, 15, Panel1)->setText("Your bet:");
    // Made in this window's own font, then placed on the felt: its text is laid out in
    // that font alone, not first in the felt's.
    Edit1 = new QLineEdit("250", this);
    Edit1->setFont(font());
    Edit1->setParent(Panel1);
    Edit1->setObjectName("Edit1");
    Edit1->setReadOnly(true);
    Edit1->setGeometry(480, 224, 105, 24);
    Edit1->setFocusPolicy(Qt::NoFocus);
    // A right click on the bet opens the table's menu, not the text's own.
    Edit1->setContextMenuPolicy(Qt::NoContextMenu);
    UpDown1 = new UpDown(Panel1);
    UpDown1->setObjectName("UpDown1");
    UpDown1->setGeometry(585, 224, 15, 24);
    UpDown1->SetRange(50, 1000, 50);
    UpDown1->SetAssociate(Edit1);
    connect(UpDown1, &UpDown::changing, this, &TForm1::UpDown1Changing);
    connect(UpDown1, &UpDown::clicked, this, &TForm1::UpDown1Click);
    connect(Edit1, &QLineEdit::textChanged, this, &TForm1::Edit1Change);

    SpeedButton2 = MakeButton("SpeedButton2", "&Loan", QRect(480, 256, 121, 49), 17);
    SpeedButton1 = MakeButton("SpeedButton1", "&Deal", QRect(480, 312, 121, 97), 17);
    connect(SpeedButton1, &QPushButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TForm1::SpeedButton2Click);

    constexpr int kCardLefts[5] = {40, 128, 216, 304, 392};
    for (int i = 0; i < 5; ++i) {
        auto* image = new ClickImage(Panel1);
        image->setObjectName(QString("Image%1").arg(i + 1));
        // A card keeps its size whatever picture it shows, so turning one asks nothing of
        // the felt's geometry.
        image->move(kCardLefts[i], 312);
        image->setFixedSize(71, 96);
        image->setCursor(Qt::PointingHandCursor);
        // The card lies on plain felt: the label fills its own corners with it, so that a
        // card turned repaints the card alone, not the table under it.
        PaintBackground(image, kGreen);
        connect(image, &ClickImage::clicked, this, [this, i] { ImageClick(i); });
        Image[i] = image;
        QLabel* held = MakeLabel(8 + i, kCardLefts[i] + 18, 288, 15, Panel1);
        held->setText("Held");
        SetTextColour(held, kRed);
        held->hide();
    }

    const struct {
        const char* name;
        const char* caption;
        void (TForm1::*handler)();
    } kButtons[] = {
        {"btBoss", "&Boss", &TForm1::btBossClick},    {"btOptions", "&Options", &TForm1::btOptionsClick},
        {"btMusic", "&Music", &TForm1::btMusicClick}, {"btAbout", "&About", &TForm1::btAboutClick},
        {"btHelp", "&Help", &TForm1::btHelpClick},    {"btExit", "&Exit", &TForm1::btExitClick}};
    QPushButton** targets[] = {&btBoss, &btOptions, &btMusic, &btAbout, &btHelp, &btExit};
    for (int i = 0; i < 6; ++i) {
        *targets[i] = MakeButton(kButtons[i].name, kButtons[i].caption, QRect(40 + 96 * i, 440, 81, 22), 15);
        connect(*targets[i], &QPushButton::clicked, this, kButtons[i].handler);
    }
    NameControls();
}

void TForm1::NameControls() {
    Edit1->setAccessibleName("Your bet");
    UpDown1->setAccessibleName("Change the bet");
    UpDown1->setAccessibleDescription("Up and Down arrow keys");
    GroupBox2->setAccessibleName("Pay table");
    GroupBox2->setAccessibleDescription(SpokenLitRow(kNothing));
    for (int i = 0; i < 5; ++i) {
        Image[i]->setAccessibleDescription(QString("Key %1 holds or releases the card").arg(i + 1));
        Label[8 + i]->setAccessibleName(QString("Card %1 held").arg(i + 1));
    }
    UpdateCardNames();
}

void TForm1::SetWindows(TPlayers* players, TForm2* options, TForm3* doubleUp, TForm4* about) {
    m_players = players;
    m_options = options;
    m_double = doubleUp;
    m_about = about;
}

bool TForm1::FormCreate() {
    // The model starts the run with no Deal click made and no hand open.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    setGeometry(0, 0, screen.width(), screen.height());
    Panel1->setGeometry(screen.width() / 2 - 320, screen.height() / 2 - 240, 640, 480);

    // A folder where nothing can be kept (a file in its place, no home folder and a
    // read-only program folder) would leave no player to choose: the start ends here.
    // A read-only folder that holds players is played from as it is.
    const bool players =
        !QDir(DataDir)
             .entryList(QStringList{"*" + PlayerFiles::kProfileExtension}, QDir::Files | QDir::CaseSensitive)
             .isEmpty();
    if (const int problem = WriteProblemIn(DataDir); problem && !players) {
        ShowIoError(IoError::FromErrno(problem), DataDir,
                    "Quintrel keeps its players and settings in this folder. Start it from a folder you can "
                    "write, or set XDG_DATA_HOME to a folder you can write, then start it again.");
        return false;
    }
    // What a copy of the game killed while it replaced a file left behind.
    RemoveLeftTemporaries(DataDir, QDateTime::currentDateTimeUtc());
    try {
        if (!QFileInfo::exists(DataDir + "Quintrel.ini"))
            WriteSettings(true);
        ReadSettings();
    } catch (const IoError& error) {
        ShowIoError(error, DataDir + "Quintrel.ini");
        // The game goes on with the default switches.
        MusicOn = SoundOn = SplashOn = AltCards = true;
        MidiFile = ProgramDir + "mivel.mid";
    }

    if (MusicOn) {
        StartMusic();
        btMusic->setText("&No music");
    }

    if (!m_services.cards->Load(ProgramDir)) {
        m_services.dialogs->Information("Error loading Quintimg.dll.");
        return false;
    }
    return true;
}

bool TForm1::FormShow() {
    if (SplashOn && m_about)
        ExecModal(m_about);
    if (m_players && ExecModal(m_players) != QDialog::Accepted)
        return false;
    // The card pictures were decoded while the player chose; a library whose pictures
    // do not all decode fails the start as a damaged one does.
    if (!m_services.cards->Complete()) {
        m_services.dialogs->Information("Error loading Quintimg.dll.");
        m_startFailed = true;
        return false;
    }
    m_model.AnnouncePlayerLoaded(PlayerFile, PlayerName);
    ShowPlayer();
    Edit1->setText(Cash() > 249 ? QStringLiteral("250") : QString::number(Cash()));
    ShowPayTable();
    ShowCardBacks();
    // The table appears only now, its displays filled, after the splash and the chooser.
    show();
    activateWindow();
    PlaySoundEffect("trumpet");
    return true;
}

void TForm1::ShowPlayer() {
    const QString name = NameForDisplay(PlayerName);
    GroupBox1->setAccessibleName(SpokenPlayer(name.left(256), Cash(), Loans()));
    ShowPlayerLine(0, name);
    ShowPlayerLine(1, QString::number(Cash()) + " $");
    const qint64 owed = qint64{Loans()} * 1100;
    ShowPlayerLine(2, QString("%1 = %2 $").arg(Loans()).arg(owed));
    SetTextColour(Label[6], Loans() > 0 ? kRed : kBlack);
}

void TForm1::ShowPlayerLine(int line, const QString& text) {
    QLabel* label = Label[static_cast<std::size_t>(2 + 2 * line)];
    PlayerLine& shown = m_playerLines[static_cast<std::size_t>(line)];
    // A line that shows this text already, in the same font, is not measured again:
    // a hand changes the cash, seldom the name or the loans.
    if (shown.label == label->text() && shown.font == label->font() && shown.text == text)
        return;
    SetLabelTextWithin(label, text, kPlayerTextWidth);
    shown = {text, label->text(), label->font()};
}

void TForm1::ShowPayTable() {
    for (int n = kFirstNameLabel; n <= 30; ++n)
        SetTextColour(Label[n], kBlack);
    for (int category = 1; category <= 9; ++category)
        SetLabelText(Label[kFirstNameLabel + category - 1], PayRowName(category));
    const std::int32_t bet = BetShown();
    for (int category = 1; category <= 8; ++category) {
        const QString amount =
            category == 1 ? Edit1->text() : QString::number(SaturatingMul(bet, PayMultiplier(category)));
        SetLabelText(Label[kFirstAmountLabel + category - 1], amount);
    }
    SetLabelText(Label[kFirstAmountLabel + 8], bet != 0 ? "1 000 000" : "0");
}

void TForm1::HighlightPayRow(int category) {
    if (category == 0) {
        for (int n = kFirstNameLabel; n <= 30; ++n)
            SetTextColour(Label[n], kBlack);
        GroupBox2->setAccessibleDescription(SpokenLitRow(kNothing));
        return;
    }
    if (category < 1 || category > 9)
        return;
    GroupBox2->setAccessibleDescription(SpokenLitRow(category));
    SetTextColour(Label[kFirstNameLabel + category - 1], kRed);
    SetTextColour(Label[kFirstAmountLabel + category - 1], kRed);
}

void TForm1::ShowCardBacks() {
    for (int i = 0; i < 5; ++i) {
        ShowCard(i, AltCards ? kAltBackCard : kBackCard);
        if (!Image[i]->pixmap().isNull())
            Image[i]->setFixedSize(Image[i]->pixmap().deviceIndependentSize().toSize());
    }
}

void TForm1::ShowCard(int position, int code) {
    m_shown[position] = code;
    Image[position]->setPixmap(CardPicture(code));
    Image[position]->setAccessibleName(SpokenCard(position, code, Held()[position] != 0));
}

void TForm1::RedrawCards() {
    for (int i = 0; i < 5; ++i)
        if (m_shown[i] != 0)
            ShowCard(i, m_shown[i]);
}

void TForm1::UpdateCardNames() {
    for (int i = 0; i < 5; ++i)
        Image[i]->setAccessibleName(SpokenCard(i, m_shown[i], Held()[i] != 0));
}

void TForm1::PlaySoundEffect(const QString& name) {
    if (!SoundOn || !m_services.sound)
        return;
    if (!m_services.sound->Play(name)) {
        SoundOn = false;
        m_services.dialogs->Information("Couldn't play sound");
    }
}

void TForm1::Pause(double seconds) {
    m_services.pacer->Pause(seconds);
}

QPixmap TForm1::CardPicture(int code) {
    const auto name = [](int c) { return QStringLiteral("CARD_") + QString::number(c); };
    // The names of the 54 pictures, made once: a card turn only looks its picture up.
    static const std::array<QString, 55> kNames = [&name] {
        std::array<QString, 55> names;
        for (int c = 0; c < 55; ++c)
            names[static_cast<std::size_t>(c)] = name(c);
        return names;
    }();
    if (code >= 0 && code < 55)
        return m_services.cards->Fetch(kNames[static_cast<std::size_t>(code)]);
    return m_services.cards->Fetch(name(code));
}

int TForm1::RandomCard() {
    return m_model.RandomCard();
}

std::int32_t TForm1::BetShown() const {
    return Edit1->text().toInt();
}

void TForm1::DealCards() {
    // All drawing is done before the first card is turned.
    m_model.DrawCards();
    // The pause after the fifth position runs whether or not that card was replaced.
    // In fast mode the cards turn without them.
    for (int i = 0; i < 5; ++i) {
        if (!Held()[i]) {
            ShowCard(i, hand().Cards[i]);
            PlaySoundEffect("card");
            if (i < 4 && !FastCards)
                Pause(0.1);
        }
    }
    if (!FastCards)
        Pause(0.1);
}

namespace {

// The cue of each hand category: a loss, a small win, a big win, the royal.
const char* CategoryCue(HandCategory category) {
    if (category == kNothing)
        return "money";
    if (category <= kThreeOfAKind)
        return "wooho";
    if (category <= kStraightFlush)
        return "histeric";
    return "glass";
}

} // namespace

void TForm1::SpeedButton1Click() {
    if (m_busy || m_closing)
        return;
    m_busy = true;
    struct Done {
        TForm1* form;
        ~Done() {
            form->m_busy = false;
            form->RunClosePending();
        }
    } done{this};
    if (!DrawAllowed())
        return;

    using Click = TableModel::Click;
    const TableModel::ClickStart start = m_model.BeginDealClick(BetShown());
    if (start.click != Click::Draw) {
        // The deal: the pay table black, the spinner locked, the holds cleared.
        HighlightPayRow(0);
        UpDown1->setEnabled(false);
        ShowHolds();
    }
    if (start.click == Click::NoBet || start.click == Click::ShortOfCash) {
        m_services.dialogs->Information(start.refusal);
        if (start.click == Click::ShortOfCash)
            Edit1->setText(QString::number(Cash()));
        UpDown1->setEnabled(true);
        return;
    }
    if (start.click == Click::Deal)
        ShowPlayer();
    DealCards();
    const HandCategory category = m_model.EndDealClick();
    if (start.click == Click::Deal)
        return; // the hand waits for the draw

    UpDown1->setEnabled(true);
    PlaySoundEffect(CategoryCue(category));
    HighlightPayRow(category);
    if (Win() != 0) {
        m_model.OfferDoubleUp();
        if (m_services.dialogs->Confirm("Congratulations!Do you want to double up?")) {
            PlaySoundEffect("crowd");
            if (m_double)
                ExecModal(m_double);
        } else {
            m_model.DeclineDoubleUp();
        }
    }
    m_model.CompleteHand();
    ShowPlayer();
}

void TForm1::ShowHolds() {
    for (int i = 0; i < 5; ++i)
        Label[8 + i]->setVisible(Held()[i] != 0);
    UpdateCardNames();
}

bool TForm1::SetHolds(const HandHolds& held) {
    if (m_busy || !m_model.SetHolds(held))
        return false;
    ShowHolds();
    return true;
}

void TForm1::SetBeforeDraw(std::function<bool()> guard) {
    m_beforeDraw = std::move(guard);
}

bool TForm1::DrawAllowed() const {
    return !HandOpen() || !m_beforeDraw || m_beforeDraw();
}

void TForm1::ImageClick(int position) {
    if (m_busy || !m_model.ToggleHold(position))
        return;
    ShowHolds();
}

void TForm1::SpeedButton2Click() {
    if (!m_model.MayBorrow()) {
        m_services.dialogs->Information(TableModel::kLoanRefusal);
        return;
    }
    if (!m_services.dialogs->Confirm(TableModel::kLoanQuestion))
        return;
    m_model.TakeLoan();
    ShowPlayer();
    // While a hand is open its stake is fixed and the spinner stays locked until the draw.
    if (!HandOpen()) {
        Edit1->setText("250");
        UpDown1->setEnabled(true);
    }
}

void TForm1::SettleLoans() {
    for (const QString& message : m_model.SettleLoans())
        m_services.dialogs->Information(message);
}

void TForm1::ResetPlayer() {
    try {
        WritePlayer(true, PlayerName);
        ReadProfile(true);
    } catch (const IoError& error) {
        ShowIoError(error, PlayerFile);
        return;
    }
    ShowPlayer();
    // While a hand is open its stake is fixed and the bet stays locked until the draw.
    if (!HandOpen())
        UpDown1->setEnabled(true);
}

void TForm1::ReadPlayer() {
    ReadProfile(false);
}

void TForm1::ReadProfile(bool asReset) {
    PlayerRecord record{PlayerName, Cash(), Loans()};
    try {
        ReadPlayerFile(PlayerFile, record);
    } catch (...) {
        // The fields read before a failing line keep their new values.
        PlayerName = record.name;
        m_model.LoadPlayer(record.cash, record.loans);
        throw;
    }
    PlayerName = record.name;
    if (asReset)
        m_model.ResetPlayer(record.cash, record.loans);
    else
        m_model.LoadPlayer(record.cash, record.loans);
}

void TForm1::WritePlayer(bool fresh, const QString& name) {
    const PlayerRecord record =
        fresh ? PlayerRecord{name, kFreshCash, 0} : PlayerRecord{PlayerName, Cash(), Loans()};
    WritePlayerFile(PlayerFile, record);
}

void TForm1::ChoosePlayer(const QString& profile) {
    PlayerFile = profile;
    ReadPlayer();
}

void TForm1::CreatePlayer(const QString& profile, const QString& name) {
    PlayerFile = profile;
    WritePlayer(true, name);
}

void TForm1::ReadSettings() {
    SettingsRecord record{MusicOn, SoundOn, SplashOn, AltCards, MidiFile};
    struct CopyBack {
        TForm1* form;
        SettingsRecord& record;
        ~CopyBack() {
            form->MusicOn = record.MusicOn;
            form->SoundOn = record.SoundOn;
            form->SplashOn = record.SplashOn;
            form->AltCards = record.AltCards;
            form->MidiFile = record.MidiFile;
        }
    } copyBack{this, record};
    ReadSettingsFile(DataDir + "Quintrel.ini", record);
}

void TForm1::WriteSettings(bool defaults) {
    const SettingsRecord record{MusicOn, SoundOn, SplashOn, AltCards, MidiFile};
    WriteSettingsFile(DataDir + "Quintrel.ini", record, defaults, ProgramDir);
}

void TForm1::ApplySettings(const SettingsRecord& settings) {
    MusicOn = settings.MusicOn;
    SoundOn = settings.SoundOn;
    SplashOn = settings.SplashOn;
    AltCards = settings.AltCards;
    MidiFile = settings.MidiFile;
    WriteSettings(false);
    // Confirming with Music ticked always restarts the tune from its beginning. The
    // switch is off meanwhile, so that a notice about the stopped tune starts nothing.
    if (MusicOn) {
        MusicOn = false;
        StopMusic();
        StartMusic();
        MusicOn = true;
    } else {
        StopMusic();
    }
}

void TForm1::ShowIoError(const IoError& error, const QString& file, const QString& remedy) {
    m_services.dialogs->Error(FileErrorText(error, file, remedy));
}

void TForm1::UpDown1Changing() {
    PlaySoundEffect("money");
}

void TForm1::UpDown1Click() {
    ShowPayTable();
}

void TForm1::Edit1Change() {
    // The bet can never show more than the cash.
    if (BetShown() > Cash())
        Edit1->setText(QString::number(Cash()));
}

void TForm1::StartMusic() {
    MusicDevice* music = m_services.music;
    music->SetFileName(MidiFile);
    if (music->GetMode() == MusicDevice::Mode::Playing)
        music->Stop();
    if (!QFileInfo(MidiFile).isFile()) {
        m_services.dialogs->Information("MIDI file no found");
        btMusic->setText("&No Music");
        return;
    }
    if (!music->Open() || !music->Play()) {
        m_services.dialogs->Information("Couldn't open MIDI device");
        btMusic->setEnabled(false);
    }
    btMusic->setText("&No Music");
}

void TForm1::StopMusic() {
    btMusic->setText("&Music");
    if (m_services.music->GetMode() == MusicDevice::Mode::Playing)
        m_services.music->Stop();
}

void TForm1::btMusicClick() {
    if (m_services.music->GetMode() == MusicDevice::Mode::Playing) {
        MusicOn = false;
        StopMusic();
    } else {
        MusicOn = true;
        StartMusic();
    }
}

void TForm1::midiNotify() {
    if (MusicOn && m_services.music->GetMode() == MusicDevice::Mode::Stopped)
        StartMusic();
}

void TForm1::btBossClick() {
    MusicOn = false;
    showMinimized();
    StopMusic();
}

void TForm1::btOptionsClick() {
    if (m_options)
        ExecModal(m_options);
}

void TForm1::btAboutClick() {
    if (m_about)
        ExecModal(m_about);
}

void TForm1::btHelpClick() {
    OpenHelpPage(*m_services.shell, ProgramDir + "quintrel.html", this);
}

void TForm1::btExitClick() {
    close();
}

bool TForm1::FormCloseQuery() {
    return m_services.dialogs->Confirm("Do you want to terminate Quintrel?");
}

bool TForm1::FormClose() {
    PlaySoundEffect("adios");
    Pause(1);
    SettleLoans();
    ShowPlayer();
    try {
        WritePlayer(false, PlayerName);
    } catch (const IoError& error) {
        ShowIoError(error, PlayerFile);
        if (!QuitWithoutSaving())
            return false;
    }
    m_services.cards->Release();
    return true;
}

bool TForm1::QuitWithoutSaving() {
    const PlayerRecord& stored = m_autosave.Stored();
    QString question = "Your profile could not be saved. Quit without saving this session?\n\n";
    if (stored.cash == Cash() && stored.loans == Loans())
        question += QString("(Nothing would be lost: the profile already holds %1 $ and %2.)")
                        .arg(Cash())
                        .arg(LoansText(Loans()));
    else
        question += QString("(The table's %1 $ and %2 would be lost: the profile stays at %3 $ and %4, as "
                            "last saved.)")
                        .arg(Cash())
                        .arg(LoansText(Loans()))
                        .arg(stored.cash)
                        .arg(LoansText(stored.loans));
    return m_services.dialogs->Confirm(question);
}

int TForm1::ExecModal(QDialog* window) {
    const int result = window->exec();
    // The keyboard comes back to the table, also where no window manager hands it back.
    if (isVisible())
        activateWindow();
    return result;
}

void TForm1::RunClosePending() {
    if (!m_closePending)
        return;
    m_closePending = false;
    QTimer::singleShot(0, this, [this] { close(); });
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (m_closed) {
        event->accept();
        return;
    }
    // A close asked while a hand is being turned waits until the turning has ended.
    if (m_busy || m_closing) {
        m_closePending = m_closePending || m_busy;
        event->ignore();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    m_closing = true;
    const bool closed = FormClose();
    m_closing = false;
    if (!closed) {
        event->ignore();
        return;
    }
    m_closed = true;
    event->accept();
}

void TForm1::AddTableAction(QAction* action) {
    // The game's keys work from every window of the game, not only the table; a modal
    // box still holds them off.
    action->setShortcutContext(Qt::ApplicationShortcut);
    addAction(action);
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
    if (actions().isEmpty()) {
        event->ignore();
        return;
    }
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addActions(actions());
    menu->popup(event->globalPos());
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key >= Qt::Key_1 && key <= Qt::Key_5 && event->modifiers() == Qt::NoModifier) {
        ImageClick(key - Qt::Key_1);
        return;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && UpDown1->isEnabled()) {
        UpDown1->Step(key == Qt::Key_Up ? 1 : -1);
        return;
    }
    QWidget::keyPressEvent(event);
}
