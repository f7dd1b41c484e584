/*
 * Computes MD5 through OpenSSL's EVP interface. Both ComputeMd5 overloads drive one Md5Stream,
 * which is constructed, updated any number of times and finished once; a text goes in whole, a
 * stream in pieces of up to 64 KiB.
 */
#include "core/digests/Digest.h"

#include <openssl/evp.h>

#include <memory>

#include "kesto/base/Exceptions.h"

namespace Corvath {
namespace {

struct ContextDeleter {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

class Md5Stream {
 public:
  Md5Stream() : ctx_(EVP_MD_CTX_new()) {
    if (!ctx_ || EVP_DigestInit_ex(ctx_.get(), EVP_md5(), nullptr) != 1)
      throw KestoEngine::InvalidOperationException("MD5 is not available");
  }
  void Update(const void* data, size_t size) { EVP_DigestUpdate(ctx_.get(), data, size); }
  Md5Digest Finish() {
    Md5Digest digest{};
    unsigned int size = 0;
    EVP_DigestFinal_ex(ctx_.get(), digest.data(), &size);
    return digest;
  }

 private:
  std::unique_ptr<EVP_MD_CTX, ContextDeleter> ctx_;
};

}  // namespace

Md5Digest ComputeMd5(std::string_view bytes) {
  Md5Stream md5;
  md5.Update(bytes.data(), bytes.size());
  return md5.Finish();
}

Md5Digest ComputeMd5(std::istream& in) {
  Md5Stream md5;
  char buffer[64 * 1024];
  while (in) {
    in.read(buffer, sizeof buffer);
    // The last read usually comes up short and sets the fail state, but gcount still gives the
    // bytes that arrived, so they are hashed before the loop ends.
    md5.Update(buffer, static_cast<size_t>(in.gcount()));
  }
  // Reaching the end sets failbit as well, so only badbit tells a read error from a normal end.
  if (in.bad()) throw KestoEngine::IOException("read error");
  return md5.Finish();
}

}  // namespace Corvath
