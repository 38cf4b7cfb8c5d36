/*
 * Streams a package to a file while counting and hashing it, and starts programs. DownloadPackage
 * opens the file, hands its sink to HttpsRequest through the call's callbacks, and takes the hash
 * once the transfer and the close have both worked. The sink checks size and speed before each
 * write, and the flags it sets in `download` tell the caller which check or write ended the
 * transfer.
 */
#include "updater/download.h"

#include "platform/file.h"
#include "platform/process.h"
#include "updater/leftovers.h"

namespace gv2::updater {

bool StallWatch::Stalled(Time now, u64 bytes) {
  window_bytes_ += bytes;
  if (now - window_start_ < kStallWindow) return false;
  // Here the window is not restarted. As an example, 20000 bytes after 31 seconds are fewer than
  // 30720 and count as a stall.
  if (window_bytes_ < kStallBytes) return true;
  window_start_ = now;
  window_bytes_ = 0;
  return false;
}

namespace {

// Takes the body piece by piece: onto the disk, into the hash, then to the caller.
class PackageSink {
 public:
  PackageSink(std::FILE* stream, u64 limit, const std::function<bool(const Download&)>& after_chunk,
              Download& download)
      : stream_(stream), limit_(limit), after_chunk_(after_chunk), download_(download) {
    Sha256Init(hash_);
  }

  void OnContentLength(u64 announced) {
    // A length of 0 keeps the release's size. Only the expected total changes here, not the limit.
    if (announced) download_.expected_total = announced;
  }

  bool OnChunk(const u8* data, u64 size) {
    // Tested before writing, so the file does not grow past the limit; a package of exactly that
    // size passes.
    if (download_.written + size > limit_) {
      download_.too_large = true;
      return false;
    }
    if (stall_.Stalled(std::chrono::steady_clock::now(), size)) {
      download_.stalled = true;
      return false;
    }
    if (std::fwrite(data, 1, size, stream_) != size) {
      download_.write_failed = true;
      return false;
    }
    Sha256Update(hash_, {data, size});
    download_.written += size;
    return after_chunk_(download_);
  }

  std::string Finish() { return Sha256Finish(hash_); }

 private:
  std::FILE* stream_;
  const u64 limit_;
  const std::function<bool(const Download&)>& after_chunk_;
  Download& download_;
  StallWatch stall_{std::chrono::steady_clock::now()};
  Sha256Context hash_;
};

}  // namespace

bool DownloadPackage(HttpsCall call, const std::filesystem::path& file, u64 release_size,
                     const std::function<bool(const Download&)>& after_chunk, Download& download,
                     std::string& error) {
  download = Download();
  download.expected_total = release_size;
  std::FILE* stream = platform::OpenStream(Utf8FromPath(file), "wb");
  if (!stream) return false;
  download.opened = true;
  PackageSink sink(stream, release_size ? release_size : kPackageLimit, after_chunk, download);
  call.api = false;
  call.on_size = [&](u64 announced) { sink.OnContentLength(announced); };
  call.on_chunk = [&](const u8* data, u64 size) { return sink.OnChunk(data, size); };
  const bool fetched = HttpsRequest(call, error);
  // Closing writes out what is still buffered, so it can fail after a complete transfer, and the
  // package then counts as not written.
  const bool closed = std::fclose(stream) == 0;
  if (fetched && !closed) download.write_failed = true;
  if (fetched && closed) download.sha256 = sink.Finish();
  return fetched && closed;
}

bool StartProgram(const std::filesystem::path& program, const std::filesystem::path& folder,
                  std::string& error) {
  platform::ProcessOptions options;
  options.directory = Utf8FromPath(folder);
  options.inherit_handles = false;  // A handle on the log would keep the next start from moving it.
  // The process object is not kept; a null one means that the start failed.
  return platform::Process::Start(Utf8FromPath(program), {}, options, error) != nullptr;
}

}  // namespace gv2::updater
