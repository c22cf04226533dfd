// The effect heap and the effect cache.
#include "SoundFixture.h"
#include "SoundHeap.h"

namespace {

uint32_t SumOfSizes() {
    uint32_t left = 0, used = 0;
    SfxHeapTotals(&left, &used);
    return left + used;
}

class SfxHeapTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateSfxHeap()); }
    void TearDown() override { FreeSfxHeap(); }
};

TEST_F(SfxHeapTest, AllocatingAndFreeingASmallBlock) {
    uint8_t* p = SfxHeapAlloc(100);
    ASSERT_NE(p, nullptr);
    const auto used = SfxHeapBlocks(false);
    const auto left = SfxHeapBlocks(true);
    ASSERT_EQ(used.size(), 1u);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(used[0].size, 113u);
    EXPECT_EQ(left[0].size, 799887u);
    EXPECT_EQ(used[0].offset, 0u);
    EXPECT_EQ(left[0].offset, 113u);  // the rest lies right behind the block
    EXPECT_EQ(p[100], kSfxTagUsed);   // the tag sits in the block's last byte

    SfxHeapFree(p);
    const auto after = SfxHeapBlocks(true);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].size, kSfxHeapSize);
    EXPECT_TRUE(SfxHeapBlocks(false).empty());
}

TEST_F(SfxHeapTest, ABlockWithTooLittleToSpareIsUsedWhole) {
    // Carve the heap into a hole of exactly need + 11 bytes for a 50-byte request.
    uint8_t* a = SfxHeapAlloc(50 + 11);  // a block of 74 = (50 + 13) + 11
    uint8_t* fence = SfxHeapAlloc(10);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(fence, nullptr);
    SfxHeapFree(a);
    uint8_t* b = SfxHeapAlloc(50);
    EXPECT_EQ(b, a);  // best fit: the hole, not the large rest
    const auto used = SfxHeapBlocks(false);
    ASSERT_EQ(used.size(), 2u);
    EXPECT_EQ(used[0].size, 63u + 11u);
    EXPECT_EQ(SumOfSizes(), kSfxHeapSize);
}

TEST_F(SfxHeapTest, ABlockWithRoomForAnotherIsSplit) {
    uint8_t* a = SfxHeapAlloc(50 + 12);  // 75 bytes: need 63 + 12 spare
    uint8_t* fence = SfxHeapAlloc(10);
    ASSERT_NE(fence, nullptr);
    SfxHeapFree(a);
    uint8_t* b = SfxHeapAlloc(50);
    EXPECT_EQ(b, a);
    EXPECT_EQ(SfxHeapBlocks(false)[0].size, 63u);
    EXPECT_EQ(SfxHeapBlocks(true).size(), 2u);  // the 12-byte rest and the large one
}

TEST_F(SfxHeapTest, FreedNeighboursCoalesceInAnyOrder) {
    const int orders[][3] = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {0, 2, 1}};
    for (const auto& order : orders) {
        uint8_t* blocks[3] = {SfxHeapAlloc(1000), SfxHeapAlloc(2000), SfxHeapAlloc(3000)};
        for (int i : order) {
            SfxHeapFree(blocks[i]);
            EXPECT_EQ(SumOfSizes(), kSfxHeapSize);
        }
        ASSERT_EQ(SfxHeapBlocks(true).size(), 1u);
        EXPECT_EQ(SfxHeapLargestFree(), kSfxHeapSize);
    }
}

TEST_F(SfxHeapTest, SizesAlwaysAddUpAndBadRequestsChangeNothing) {
    std::vector<uint8_t*> live;
    uint32_t seed = 7;
    for (int step = 0; step < 400; ++step) {
        seed = seed * 1103515245 + 12345;
        if (live.empty() || seed % 3 != 0) {
            if (uint8_t* p = SfxHeapAlloc(1 + (seed >> 8) % 9000)) live.push_back(p);
        } else {
            const size_t at = (seed >> 4) % live.size();
            SfxHeapFree(live[at]);
            live.erase(live.begin() + long(at));
        }
        ASSERT_EQ(SumOfSizes(), kSfxHeapSize);
    }
    EXPECT_EQ(SfxHeapAlloc(0), nullptr);
    EXPECT_EQ(SfxHeapAlloc(kSfxHeapSize), nullptr);
    uint8_t stranger[16];
    SfxHeapFree(stranger);  // not a block of the heap
    if (!live.empty()) {
        SfxHeapFree(live[0]);
        const auto once = SfxHeapBlocks(true);
        SfxHeapFree(live[0]);  // freed twice: its tag says so
        EXPECT_EQ(SfxHeapBlocks(true).size(), once.size());
    }
    EXPECT_EQ(SumOfSizes(), kSfxHeapSize);
}

class SfxCacheTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        ASSERT_TRUE(InitAudio());
    }
};

TEST_F(SfxCacheTest, ASecondPlayHitsTheCacheAndAgesTheOthers) {
    WriteEffect(1, 0.05);
    WriteEffect(2, 0.05);
    ASSERT_GE(PlaySfx(2, false), 0);
    ASSERT_GE(PlaySfx(1, false), 0);
    EXPECT_EQ(gSfxCache[0].number, 2);
    EXPECT_EQ(gSfxCache[0].score, 99);  // aged by the load of effect 1
    EXPECT_EQ(gSfxCache[1].score, 100);
    std::filesystem::remove(root / "wavs/1.wav");  // a second play must not need the file
    ASSERT_GE(PlaySfx(1, false), 0);
    EXPECT_EQ(gSfxCache[1].score, 110);
    EXPECT_EQ(gSfxCache[0].score, 98);
    EXPECT_EQ(gSfxCache[2].number, -1);
}

TEST_F(SfxCacheTest, AFullCacheReplacesTheLowestScoreFirstOfEquals) {
    for (int i = 0; i < 101; ++i) WriteEffect(1000 + i, 0.01);
    for (int i = 0; i < kSfxCacheSize; ++i) {
        PlaySfx(1000 + i, false);
        SleepMs(20);  // each ends before the next, so a voice is always free
    }
    // Entry 0 was loaded first and has aged most; entries 0 and 1 tie once 1 has aged to it.
    gSfxCache[1].score = gSfxCache[0].score;
    ASSERT_GE(PlaySfx(1100, false), 0);
    EXPECT_EQ(gSfxCache[0].number, 1100);
    EXPECT_EQ(gSfxCache[0].score, 100);
    EXPECT_EQ(gSfxCache[1].number, 1001);
}

TEST_F(SfxCacheTest, AFifthEffectWhileFourPlayIsSkipped) {
    WriteEffect(2000, 2.0);
    for (int i = 0; i < kSfxVoices; ++i) EXPECT_EQ(PlaySfx(2000, false), i);
    EXPECT_EQ(PlaySfx(2000, false), SFX_NOT_PLAYED);
    EXPECT_EQ(CountLog("start"), kSfxVoices);
    SleepMs(2100);  // they have played out
    EXPECT_EQ(PlaySfx(2000, false), 0);
}

TEST_F(SfxCacheTest, EffectsSwitchedOffLoadAndPlayNothing) {
    WriteEffect(5, 0.1);
    gInitFile.effectsOn = 0;
    EXPECT_EQ(PlaySfxIfEnabled(5, false), SFX_SWITCHED_OFF);
    EXPECT_EQ(gSfxCache[0].number, -1);
    EXPECT_EQ(CountLog("start"), 0);
    gInitFile.effectsOn = 1;
    EXPECT_EQ(PlaySfxIfEnabled(5, false), 0);
}

TEST_F(SfxCacheTest, MissingAndOversizedEffectsAreNotPlayed) {
    EXPECT_EQ(PlaySfx(3001, false), SFX_NOT_LOADED);
    WriteEffect(3002, 20.0);  // 882,044 bytes: more than the whole heap
    EXPECT_EQ(PlaySfx(3002, false), SFX_NOT_LOADED);
    std::string error;
    ASSERT_TRUE(mkdata::WriteWholeFile(root / "wavs/3003.wav", {'R', 'I', 'F', 'F', 0, 0}, error));
    EXPECT_EQ(PlaySfx(3003, false), SFX_NOT_PLAYED);  // loaded, but no wave to play
    EXPECT_EQ(CountLog("start"), 0);
}

TEST_F(SfxCacheTest, RoomIsMadeByEvictingTheLeastUsedAndEndingItsVoice) {
    WriteEffect(1000, 8.0);  // 352,844 bytes each: two fit, a third does not
    WriteEffect(1001, 8.0);
    WriteEffect(1002, 8.0);
    ASSERT_EQ(PlaySfx(1000, true), 0);
    ASSERT_EQ(PlaySfx(1001, true), 1);
    ASSERT_EQ(PlaySfx(1001, true), 2);  // a hit: 1001 now scores above 1000
    NullMixerClearLog();
    ASSERT_EQ(PlaySfx(1002, false), 0);  // the voice that eviction freed
    EXPECT_EQ(gSfxCache[0].number, -1);  // 1000 went, and its voice first
    EXPECT_EQ(gSfxCache[2].number, 1002);
    EXPECT_EQ(CountLog("voice 0 end"), 1);
    EXPECT_EQ(gSfxCache[1].number, 1001);
    EXPECT_EQ(SumOfSizes(), kSfxHeapSize);
}

TEST_F(SfxCacheTest, ReloadingAnEntryEndsTheVoiceStillPlayingIt) {
    WriteEffect(1000, 1.0);
    ASSERT_EQ(PlaySfx(1000, true), 0);
    NullMixerClearLog();
    ASSERT_TRUE(LoadSFX(1000, 0));  // the entry's data is replaced under the playing voice
    EXPECT_EQ(CountLog("voice 0 end"), 1);
}

TEST_F(SfxCacheTest, StopSoundSampleStopsOnlyAVoiceReallyLooping) {
    WriteEffect(1000, 1.0);
    WriteEffect(2000, 1.0);
    ASSERT_EQ(PlaySfx(2000, false), 0);        // a shot on voice 0
    const int32_t move = PlaySfx(1009, true);  // no such file: 0, which looks like voice 0
    EXPECT_EQ(move, SFX_NOT_LOADED);
    NullMixerClearLog();
    StopSoundSample(move);
    StopSoundSample(SFX_SWITCHED_OFF);
    EXPECT_EQ(CountLog("end"), 0);
    EXPECT_TRUE(SoundVoicePlaying(0));
    const int32_t loop = PlaySfx(1000, true);
    ASSERT_EQ(loop, 1);
    StopSoundSample(loop);
    EXPECT_EQ(CountLog("voice 1 end"), 1);
    EXPECT_FALSE(SoundVoicePlaying(1));
}

TEST_F(SfxCacheTest, VolumesFollowThePercentOnTheMixerScale) {
    WriteEffect(1, 0.05);
    ChangeSoundVolume(50);
    EXPECT_EQ(gInitFile.effectsVolume, 50);
    EXPECT_EQ(gSfxVolume, 63);
    ASSERT_EQ(PlaySfx(1, false), 0);
    EXPECT_EQ(CountLog("volume 63"), 1);
}

TEST(SfxInitTest, NoSoundDeviceFailsAndShutDownReleasesAll) {
    PlatformOptions options;
    options.headless = true;
    std::string error;
    ASSERT_TRUE(PlatformInit(options, error));
    NullMixerClearLog();
    NullMixerInjectOpenFailure(1);
    EXPECT_FALSE(InitAudio());
    EXPECT_FALSE(gAudioOpen);
    EXPECT_TRUE(InitAudio());
    EXPECT_TRUE(HasSfxHeap());
    EXPECT_EQ(SfxHeapLargestFree(), kSfxHeapSize);
    ShutdownAudio();
    EXPECT_FALSE(HasSfxHeap());
    EXPECT_FALSE(SoundIsOpen());
    PlatformShutdown();
}

}  // namespace
