/*
 * Keeps the asset-encryption flag, which starts false and stays false after InitEncryptKey.
 */
#include "host/EncryptMgr.h"

namespace Corvath {

KESTO_DEFINE_TYPE(EncryptMgr)

namespace {
bool isEncryptAsset = false;
}

void EncryptMgr::InitEncryptKey() { isEncryptAsset = false; }
bool EncryptMgr::IsEncryptAsset() { return isEncryptAsset; }

}  // namespace Corvath
