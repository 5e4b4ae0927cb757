// What the parts of the Vulkan renderer share: description records, failure texts, memory
// types, and the small steps that the texture upload, the font upload and the frame read-back
// all take (a host-visible buffer, commands run once, an image layout change). Only the Vulkan
// renderer's files include this header.
#pragma once

#include <vulkan/vulkan.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "velk/result.h"

namespace telmor {

// A Vulkan description record with its type tag and every other member zero.
template <class T>
T vk_struct(VkStructureType type) {
  T value{};
  value.sType = type;
  return value;
}

// "<what> failed (VkResult <number>)".
std::string vk_failure(std::string_view what, VkResult result);

// The device handles that the renderer's parts work with.
struct GpuParts {
  VkPhysicalDevice physical = VK_NULL_HANDLE;
  VkDevice device = VK_NULL_HANDLE;
  VkQueue queue = VK_NULL_HANDLE;
  std::uint32_t family = 0;
  VkRenderPass render_pass = VK_NULL_HANDLE;
};

std::optional<std::uint32_t> find_memory_type(VkPhysicalDevice physical, std::uint32_t bits, VkMemoryPropertyFlags flags);

// A buffer bound to host-visible, coherent memory, for copies between the host and an image.
// The buffer and its memory go with the object.
class HostBuffer {
 public:
  // Fails with "vkCreateBuffer (<purpose>) failed …" or "no host-visible Vulkan memory for the
  // <purpose>".
  static velk::Result<HostBuffer> make(const GpuParts& gpu, VkDeviceSize size, VkBufferUsageFlags usage,
                                       std::string_view purpose);
  HostBuffer(HostBuffer&& other) noexcept;
  HostBuffer& operator=(HostBuffer&&) = delete;
  ~HostBuffer();

  VkBuffer buffer() const { return buffer_; }
  // The whole buffer.
  VkResult map(void** mapped);
  void unmap();

 private:
  HostBuffer(VkDevice device, VkDeviceSize size) : device_(device), size_(size) {}

  VkDevice device_ = VK_NULL_HANDLE;
  VkDeviceSize size_ = 0;
  VkBuffer buffer_ = VK_NULL_HANDLE;
  VkDeviceMemory memory_ = VK_NULL_HANDLE;
};

// Resets `commands` and begins it for a single submission.
void begin_one_time_commands(VkCommandBuffer commands);
// Ends `commands`, submits it without a fence and waits until the queue is idle; the first
// failure of the two.
VkResult submit_and_wait(VkQueue queue, VkCommandBuffer commands);

// `record(commands)` between the two above.
template <class Record>
VkResult run_one_time_commands(VkQueue queue, VkCommandBuffer commands, Record&& record) {
  begin_one_time_commands(commands);
  record(commands);
  return submit_and_wait(queue, commands);
}

// A layout change of a one-level, one-layer colour image, with the accesses and stages it
// orders.
struct LayoutChange {
  VkImageLayout from = VK_IMAGE_LAYOUT_UNDEFINED;
  VkImageLayout to = VK_IMAGE_LAYOUT_UNDEFINED;
  VkAccessFlags src_access = 0;
  VkAccessFlags dst_access = 0;
  VkPipelineStageFlags src_stage = 0;
  VkPipelineStageFlags dst_stage = 0;
};
void image_barrier(VkCommandBuffer commands, VkImage image, const LayoutChange& change);

// A copy of a whole one-level colour image, tightly packed in the buffer.
VkBufferImageCopy whole_image_copy(std::uint32_t width, std::uint32_t height);

// A 2D view of a one-level colour image.
VkResult make_colour_view(VkDevice device, VkImage image, VkFormat format, VkImageView& view);
// A pool of `sets` image-and-sampler sets that can be freed one by one.
VkResult make_sampler_set_pool(VkDevice device, std::uint32_t sets, VkDescriptorPool& pool);
// A pool whose buffers can be reset one by one, and one primary buffer from it.
VkResult make_command_pool(VkDevice device, std::uint32_t family, VkCommandPool& pool);
VkResult allocate_command_buffer(VkDevice device, VkCommandPool pool, VkCommandBuffer& commands);

}  // namespace telmor
