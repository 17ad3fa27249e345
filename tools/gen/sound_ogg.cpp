// Ogg Vorbis writer for the music. The stream serial is fixed and libvorbis
// uses no clock or randomness, so the same samples give the same file.
#include <stdio.h>

#include <algorithm>
#include <filesystem>

#include <vorbis/vorbisenc.h>

#include "sound_kit.h"

static const int StreamSerial = 0x4E534D31;
// Frames per channel handed to the encoder per call; the last block may be shorter.
static const int BlockFrames = 4096;

static bool WritePage(FILE* F, const ogg_page& Page)
{
    // Header, then body; a short write of either counts as failure.
    return fwrite(Page.header, 1, Page.header_len, F) == (size_t)Page.header_len &&
           fwrite(Page.body, 1, Page.body_len, F) == (size_t)Page.body_len;
}

// Moves every finished packet into pages and the pages into the file.
static bool Drain(FILE* F, vorbis_dsp_state& Dsp, vorbis_block& Block, ogg_stream_state& Stream)
{
    bool Ok = true;
    ogg_packet Packet;
    ogg_page Page;
    // Each ready block is analysed and fed to the bitrate manager, and every packet it releases
    // goes into the stream. Each page that completes is written at once. Failures are gathered in
    // Ok rather than stopping the loop.
    while (vorbis_analysis_blockout(&Dsp, &Block) == 1) {
        vorbis_analysis(&Block, nullptr);
        vorbis_bitrate_addblock(&Block);
        while (vorbis_bitrate_flushpacket(&Dsp, &Packet)) {
            ogg_stream_packetin(&Stream, &Packet);
            while (ogg_stream_pageout(&Stream, &Page))
                Ok = WritePage(F, Page) && Ok;
        }
    }
    return Ok;
}

bool WriteOgg(const std::string& Path, const TSignal& L, const TSignal& R, float Quality)
{
    std::error_code Error;
    std::filesystem::create_directories(std::filesystem::path(Path).parent_path(), Error);
    FILE* F = fopen(Path.c_str(), "wb");
    if (!F)
        return false;

    vorbis_info Info;
    vorbis_info_init(&Info);
    // Two channels at SampleRate. On failure, only Info and the file need releasing.
    if (vorbis_encode_init_vbr(&Info, 2, SampleRate, Quality) != 0) {
        vorbis_info_clear(&Info);
        fclose(F);
        return false;
    }
    vorbis_comment Comment;
    vorbis_comment_init(&Comment);
    vorbis_dsp_state Dsp;
    vorbis_block Block;
    vorbis_analysis_init(&Dsp, &Info);
    vorbis_block_init(&Dsp, &Block);
    ogg_stream_state Stream;
    ogg_stream_init(&Stream, StreamSerial);

    bool Ok = true;
    ogg_packet Id, Comments, Books;
    // The three header packets (identification, the empty comment block, codebooks) go in first.
    vorbis_analysis_headerout(&Dsp, &Comment, &Id, &Comments, &Books);
    ogg_stream_packetin(&Stream, &Id);
    ogg_stream_packetin(&Stream, &Comments);
    ogg_stream_packetin(&Stream, &Books);
    ogg_page Page;
    // the audio starts on a fresh page, as decoders expect
    while (ogg_stream_flush(&Stream, &Page))
        Ok = WritePage(F, Page) && Ok;

    size_t Frames = L.size();
    for (size_t At = 0; At < Frames; At += BlockFrames) {
        int Count = (int)std::min<size_t>(BlockFrames, Frames - At);
        // The buffer is planar: Buffer[0] is left and Buffer[1] is right. R must be at least as
        // long as L.
        float** Buffer = vorbis_analysis_buffer(&Dsp, Count);
        for (int i = 0; i < Count; i++) {
            Buffer[0][i] = L[At + i];
            Buffer[1][i] = R[At + i];
        }
        vorbis_analysis_wrote(&Dsp, Count);
        Ok = Drain(F, Dsp, Block, Stream) && Ok;
    }
    // Writing zero frames marks the end of the stream. The last Drain then releases the final
    // packets, and the flush emits the last, partial page.
    vorbis_analysis_wrote(&Dsp, 0);
    Ok = Drain(F, Dsp, Block, Stream) && Ok;
    while (ogg_stream_flush(&Stream, &Page))
        Ok = WritePage(F, Page) && Ok;

    // Cleanup runs in reverse order of setup, and fclose's result joins Ok.
    ogg_stream_clear(&Stream);
    vorbis_block_clear(&Block);
    vorbis_dsp_clear(&Dsp);
    vorbis_comment_clear(&Comment);
    vorbis_info_clear(&Info);
    return fclose(F) == 0 && Ok;
}
