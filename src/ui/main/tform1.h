// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include "rules/table.h"
#include "store/autosave.h"
#include "ui/services.h"

#include <QFont>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class BevelPanel;
class IoError;
struct SettingsRecord;
class QAction;
class ClickImage;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class UpDown;
class TPlayers;
class TForm2;
class TForm3;
class TForm4;

// The table: the main window. The game itself (money, loans, the hand and their rules)
// is the TableModel it holds; the window calls the model's steps and adds the cues,
// pauses, card pictures and boxes. The game's state keeps its fixed names below for the
// other windows, read from the model; only the model's steps change it.
class TForm1 : public QWidget {
    Q_OBJECT
    TableModel m_model;

  public:
    // programDir is the program's folder, ending in a separator.
    TForm1(const Services& services, const QString& programDir, QWidget* parent = nullptr);
    ~TForm1() override;

    // The creation steps: screen, settings, music, card library. False when the
    // program must end (the card library could not be loaded; the message was shown).
    bool FormCreate();
    // The windows the table opens; created after the table, as the program starts.
    void SetWindows(TPlayers* players, TForm2* options, TForm3* doubleUp, TForm4* about);
    // The showing steps: splash, player chooser, displays, "trumpet". False when the
    // program must end: no profile was chosen, or the card pictures did not all decode
    // (the message was shown; StartFailed() then says so).
    bool FormShow();
    bool StartFailed() const { return m_startFailed; }

    // --- game state ---
    QString ProgramDir;
    // Where the settings and the players' files are kept, ending in a separator: the
    // program's folder when the game can write there, else the user's own data folder.
    QString DataDir;
    QString PlayerFile;
    QString PlayerName;
    std::int32_t Cash() const { return m_model.Cash(); }
    std::int32_t Loans() const { return m_model.Loans(); }
    std::int32_t Win() const { return m_model.Win(); }
    bool MusicOn = true;
    bool SoundOn = true;
    bool SplashOn = true;
    bool AltCards = true;
    QString MidiFile;
    // Fast mode: the cards turn without the pauses between them.
    bool FastCards = false;
    // 0 until the first click on Deal of the run, then 1: card clicks toggle holds only at 1.
    int Tag() const { return m_model.Tag(); }
    // The hand: Deal clicks of the hand in play (0 between hands, 1 after the deal).
    std::uint8_t DealStep() const { return m_model.DealStep(); }
    const HandHolds& Held() const { return m_model.Held(); }
    const Hand& hand() const { return m_model.hand(); }

    // The game, for the other windows and for features that listen to its events.
    TableModel& Model() { return m_model; }
    // Adds an action to the menu a right click anywhere on the table opens; its
    // shortcut works in every window of the game. With no action added a right click shows nothing.
    // The table does not take ownership.
    void AddTableAction(QAction* action);
    // Sets the holds of the open hand and shows them, as clicks on the cards would.
    // False, and nothing changes, unless cards can be held now (the hand open, no card
    // turning).
    bool SetHolds(const HandHolds& held);
    // A feature's say before the draw: asked on a Deal click that would draw; when it
    // returns false the click does nothing and the hand stays open for holding. An
    // empty function removes it.
    void SetBeforeDraw(std::function<bool()> guard);

    // --- shared routines ---
    void ShowPlayer();
    void ShowPayTable();
    void HighlightPayRow(int category);
    void ShowCardBacks();
    void PlaySoundEffect(const QString& name);
    void Pause(double seconds);
    void DealCards();
    void SettleLoans();
    // The profile and settings files; these throw IoError. Reading the profile loads
    // its player into the game; the fields read before a failing line keep their new
    // values.
    void ReadPlayer();
    void WritePlayer(bool fresh, const QString& name);
    void ReadSettings();
    void WriteSettings(bool defaults);
    // The chooser's OK: the player of the profile at `profile` is read and becomes the
    // table's (ReadPlayer; throws IoError).
    void ChoosePlayer(const QString& profile);
    // The chooser's New: a fresh profile of `name` written at `profile` (throws IoError).
    // The new player is not chosen yet.
    void CreatePlayer(const QString& profile, const QString& name);
    // The Options' OK: the switches and the music file take effect and are written to
    // the settings file. When that fails (IoError) the new values stay in force for this
    // run and the music is left as it is; otherwise the tune restarts from its
    // beginning with the music on, and stops with it off.
    void ApplySettings(const SettingsRecord& settings);
    // Shows an input/output error in the error box.
    // The error box for a file that failed: the system's word, the file and what to do.
    void ShowIoError(const IoError& error, const QString& file, const QString& remedy = {});
    // Reset Player of the Options dialog: the profile rewritten fresh and read back,
    // the player box redrawn and, between hands, the bet spinner unlocked.
    void ResetPlayer();
    void StartMusic();
    void StopMusic();
    // A fresh picture "CARD_<code>" from the card library; null when it holds none.
    QPixmap CardPicture(int code);
    // Fetches the pictures of the cards on the table again, e.g. after the library
    // switched between its standard and four-colour faces.
    void RedrawCards();
    // A uniform card code 1..52 from the one generator.
    int RandomCard();
    // The bet the bet text shows, 0 when it shows no number.
    std::int32_t BetShown() const;
    // True between a deal and its draw.
    bool HandOpen() const { return m_model.HandOpen(); }
    const Services& services() const { return m_services; }

    // --- event handlers ---
    void SpeedButton1Click();
    void SpeedButton2Click();
    // A click on the card at position 0..4 (Image1 .. Image5), or its key 1..5.
    void ImageClick(int position);
    void UpDown1Changing();
    void UpDown1Click();
    void Edit1Change();
    void btBossClick();
    void btOptionsClick();
    void btMusicClick();
    void btAboutClick();
    void btHelpClick();
    void btExitClick();
    void midiNotify();
    bool FormCloseQuery();
    // The closing steps; false when the profile could not be written (the table stays).
    bool FormClose();

    // --- controls ---
    BevelPanel* Panel1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    std::array<QLabel*, 31> Label{}; // Label[1] .. Label[30]
    QLineEdit* Edit1 = nullptr;
    UpDown* UpDown1 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    std::array<ClickImage*, 5> Image{}; // Image1 .. Image5
    QPushButton* btBoss = nullptr;
    QPushButton* btOptions = nullptr;
    QPushButton* btMusic = nullptr;
    QPushButton* btAbout = nullptr;
    QPushButton* btHelp = nullptr;
    QPushButton* btExit = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    bool m_startFailed = false;
    void BuildControls();
    // Reads the profile into the player's name, cash and loans; asReset has the model
    // take them as Reset Player's (announced), otherwise as a player loaded.
    void ReadProfile(bool asReset);
    // The "Held" marks as the holds stand.
    void ShowHolds();
    // Shows the picture of card code (1..54) at position 0..4.
    void ShowCard(int position, int code);
    // The cards' names for a screen reader, as they lie and as they are held.
    void UpdateCardNames();
    // Shows line 0 (name), 1 (cash) or 2 (loans) of the player box.
    void ShowPlayerLine(int line, const QString& text);
    // Gives each control a name for a screen reader where its own text says too little.
    void NameControls();
    // False when the click would draw and the before-draw guard says no.
    bool DrawAllowed() const;
    QLabel* MakeLabel(int number, int left, int top, int pixelSize, QWidget* parent);
    QPushButton* MakeButton(const char* name, const QString& caption, QRect geometry, int pixelSize);
    void RunClosePending();
    // After the closing could not write the profile: asks whether to quit all the same,
    // naming what would be lost. True for Yes.
    bool QuitWithoutSaving();
    // Shows one of the table's windows modally and gives the keyboard back to the table.
    int ExecModal(QDialog* window);

    Services m_services;
    // Writes the profile after every hand and loan; registered with the model.
    AutoSave m_autosave;
    TPlayers* m_players = nullptr;
    TForm2* m_options = nullptr;
    TForm3* m_double = nullptr;
    TForm4* m_about = nullptr;
    // True while a Deal click is being handled (cards turning, the double-up): further
    // Deal and card clicks are ignored and a close request waits until it has ended.
    bool m_busy = false;
    bool m_closePending = false;
    bool m_closing = false;
    bool m_closed = false;
    // The card code each position shows (a back's code until the first deal).
    std::array<int, 5> m_shown{};
    std::function<bool()> m_beforeDraw;
    // What each line of the player box was last asked to show and showed.
    struct PlayerLine {
        QString text;
        QString label;
        QFont font;
    };
    std::array<PlayerLine, 3> m_playerLines;
};
