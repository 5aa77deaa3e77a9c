#include "engine/frame/checked_pages.h"

#include <algorithm>

#include "engine/host/memory.h"

void RememberChecked(FileControlBlock* fcb, uint32_t position, bool checked) {
    if (fcb->mode & kFileShared) return;
    const uint32_t block = position / kBlockSize;
    const uint32_t word = block / 64;
    if (word >= fcb->checkedWords) {
        if (!checked) return;
        const uint32_t words = std::max(word + 1, 2 * fcb->checkedWords);
        void* bits = fcb->checkedPages;
        if (MemResizeArray(words, sizeof(uint64_t), &fcb->checkedHandle, &bits, fcb->checkedWords) != kDbOk)
            return;
        fcb->checkedPages = static_cast<uint64_t*>(bits);
        fcb->checkedWords = words;
    }
    const uint64_t bit = uint64_t{1} << (block % 64);
    if (checked)
        fcb->checkedPages[word] |= bit;
    else
        fcb->checkedPages[word] &= ~bit;
}

bool HoldsChecked(const FileControlBlock* fcb, uint32_t position) {
    const uint32_t block = position / kBlockSize;
    return block / 64 < fcb->checkedWords && ((fcb->checkedPages[block / 64] >> (block % 64)) & 1) != 0;
}

void ForgetChecked(FileControlBlock* fcb) {
    MemRelease(&fcb->checkedHandle);
    fcb->checkedPages = nullptr;
    fcb->checkedWords = 0;
}
