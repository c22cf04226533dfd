// Music tracks taking turns, narration, the stop state and the volumes.
#include "SoundFixture.h"

namespace {

// Drives the music code against a mixer that writes what it is told into a log. Short wave files
// stand in for the tracks, the clock is moved past their end, and UpdateMusic then decides what
// follows. The tests compare the remembered track number with the file last opened, because the
// two can differ: a track may be remembered while nothing plays.
class MusicTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        WriteWav("czr.wav", 1.0);
        WriteWav("wzr.wav", 1.0);
        WriteWav("credit.wav", 1.0);
        WriteWav("voice.wav", 0.5);
        ASSERT_TRUE(InitAudio());
        // Cleared last, so that the counts in the tests start after the audio has been set up.
        NullMixerClearLog();
    }
    // The file the stream was last opened on, without its folder.
    std::string LastOpened() const {
        // Searches from the newest entry back, and rfind with position 0 accepts the text only at
        // the start of an entry. The result is empty when nothing was opened.
        for (auto it = NullMixerLog().rbegin(); it != NullMixerLog().rend(); ++it)
            if (it->rfind("stream open ", 0) == 0) return it->substr(it->find_last_of('/') + 1);
        return "";
    }
    // Lets the track play out, then runs a main-loop pass's music upkeep.
    void PlayOut() {
        // 1100 ms is longer than the tracks of one second and the narration of half a second, so
        // whichever is playing has ended when UpdateMusic looks.
        SleepMs(1100);
        UpdateMusic();
    }
};

TEST_F(MusicTest, GameTracksTakeTurnsAndTheCreditsTrackEndsTheMusic) {
    struct Case {
        int start;
        const char* next;
        uint8_t nextTrack;
    };
    // Tracks 0 and 1 hand over to each other, while track 2 leaves no track behind.
    const Case cases[] = {{0, "wzr.wav", 1}, {1, "czr.wav", 0}, {2, "credit.wav", MUSIC_TRACK_NONE}};
    for (const Case& c : cases) {
        PlayMusicTrack(c.start);
        EXPECT_TRUE(IsStreamPlaying());
        EXPECT_EQ(LastOpened(), kMusicTrackNames[c.start]);
        UpdateMusic();  // still playing: nothing changes
        EXPECT_EQ(gMusicTrack, c.start);
        PlayOut();
        EXPECT_EQ(gMusicTrack, c.nextTrack) << c.start;
        EXPECT_EQ(LastOpened(), c.next) << c.start;  // track 2 opened nothing new
        EXPECT_EQ(IsStreamPlaying(), c.nextTrack != MUSIC_TRACK_NONE);
    }
}

TEST_F(MusicTest, WithMusicOffATrackIsRememberedAndPlaysWhenSwitchedOn) {
    gInitFile.musicOn = 0;
    PlayMusicTrack(1);
    // The number is kept although no file was opened, and that is what RestartMusicTrack goes by
    // later.
    EXPECT_EQ(gMusicTrack, 1);
    EXPECT_EQ(CountLog("stream open"), 0);
    gInitFile.musicOn = 1;
    RestartMusicTrack();  // what switching music on does
    EXPECT_EQ(LastOpened(), "wzr.wav");
    EXPECT_TRUE(IsStreamPlaying());
}

TEST_F(MusicTest, StoppedMusicStaysSilentUntilATrackIsAskedFor) {
    PlayMusicTrack(0);
    StopMusic();                      // as before a movie
    EXPECT_FALSE(IsStreamPlaying());  // paused counts as not playing
    // Every pass finds the stream not playing, just as after a finished track, yet must not start
    // the next one.
    for (int pass = 0; pass < 3; ++pass) PlayOut();
    EXPECT_EQ(CountLog("stream open"), 1);
    EXPECT_EQ(gMusicTrack, 0);
    PlayMusicTrack(2);
    EXPECT_TRUE(IsStreamPlaying());
    EXPECT_EQ(LastOpened(), "credit.wav");
}

TEST_F(MusicTest, NarrationSilencesTheMusicUntilATrackIsCalled) {
    PlayMusicTrack(0);
    PlayVoiceStream("voice.wav");
    EXPECT_EQ(gVoicePlaying, 1);
    // Narration drops the remembered track, so its end brings no music back.
    EXPECT_EQ(gMusicTrack, MUSIC_TRACK_NONE);
    EXPECT_EQ(LastOpened(), "voice.wav");
    PlayOut();  // the narration has ended
    EXPECT_FALSE(IsStreamPlaying());
    EXPECT_EQ(LastOpened(), "voice.wav");
    PlayMusicTrack(1);
    EXPECT_EQ(gVoicePlaying, 0);
    EXPECT_EQ(LastOpened(), "wzr.wav");
}

TEST_F(MusicTest, NarrationNeedsTheVoiceSwitchAndBadTracksAreIgnored) {
    gInitFile.effectsOn = 0;
    PlayVoiceStream("voice.wav");
    EXPECT_EQ(CountLog("stream open"), 0);
    // Valid tracks run from 0 to 2; these two lie just outside.
    PlayMusicTrack(3);
    PlayMusicTrack(-1);
    EXPECT_EQ(gMusicTrack, MUSIC_TRACK_NONE);
    EXPECT_FALSE(PlayMusicFile("missing.wav"));
}

TEST_F(MusicTest, MusicVolumeIsSetOnTheMixerScaleAndAppliedAtOnce) {
    PlayMusicTrack(0);
    NullMixerClearLog();
    ChangeMusicVolume(50);
    EXPECT_EQ(gInitFile.musicVolume, 50);
    // The setting stays 50 in gInitFile, while gMusicVolume holds the mixer's value, 63.
    EXPECT_EQ(gMusicVolume, 63);
    EXPECT_EQ(CountLog("stream volume 63"), 1);
}

TEST_F(MusicTest, StopAllSoundEndsTheVoicesAndPausesTheStream) {
    WriteEffect(1000, 2.0);
    PlayMusicTrack(0);
    // The effect gets voice 0, which is the one checked below. It lasts two seconds and no time
    // passes, so it cannot have ended by itself.
    ASSERT_EQ(PlaySfx(1000, true), 0);
    StopAllSound();
    EXPECT_FALSE(SoundVoicePlaying(0));
    EXPECT_FALSE(IsStreamPlaying());
}

}  // namespace
