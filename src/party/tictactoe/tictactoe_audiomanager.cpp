#include "party/tictactoe/tictactoe_audiomanager.h"

#include "platform/audio/audio_source.h"

namespace zx {

void TicTacToeAudiomanager::start() {
  musicon = true;
  if (Backgroundmusic) {
    Backgroundmusic->clip = AudioClip;
    Backgroundmusic->loop = true;
    Backgroundmusic->play();
  }
}

void TicTacToeAudiomanager::OnclickedSoundbutton() {
  musicon = false;
  // Only the other button starts the music again, so stopping it once here keeps it off.
  if (Backgroundmusic) Backgroundmusic->stop();
  if (mutebutton) mutebutton->setActive(true);
  if (Soundbutton) Soundbutton->setActive(false);
}

void TicTacToeAudiomanager::Onclickedmutebutton() {
  musicon = true;
  if (Backgroundmusic) Backgroundmusic->play();
  if (Soundbutton) Soundbutton->setActive(true);
  if (mutebutton) mutebutton->setActive(false);
}

}  // namespace zx
