/*
 * Gives the Vulkan renderer its small shared steps, each a thin layer over a few Vulkan calls.
 * Buffer creation combines the memory type search with allocation and binding, and yields an
 * object that frees both handles itself. The command helpers bracket a recording: begin, record
 * barriers and copies, then submit and wait. The view, pool and command buffer helpers hand the
 * raw VkResult to the caller, who also owns the handle they fill in.
 */
#include "platform/vulkan_support.h"

#include <fmt/format.h>

namespace telmor {

// The result is shown as its number, so VK_ERROR_DEVICE_LOST reads as -4.
std::string vk_failure(std::string_view what, VkResult result) {
  return fmt::format("{} failed (VkResult {})", what, static_cast<int>(result));
}

// Bit i of `bits` says whether memory type i is allowed, and the type must have all of `flags`.
// With bits 0b0110, type 0 is passed over and the first of types 1 and 2 that has the flags is
// returned.
std::optional<std::uint32_t> find_memory_type(VkPhysicalDevice physical, std::uint32_t bits, VkMemoryPropertyFlags flags) {
  VkPhysicalDeviceMemoryProperties properties;
  vkGetPhysicalDeviceMemoryProperties(physical, &properties);
  for (std::uint32_t i = 0; i < properties.memoryTypeCount; ++i) {
    if ((bits & (1u << i)) != 0 && (properties.memoryTypes[i].propertyFlags & flags) == flags) return i;
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Host buffer

velk::Result<HostBuffer> HostBuffer::make(const GpuParts& gpu, VkDeviceSize size, VkBufferUsageFlags usage,
                                          std::string_view purpose) {
  // Owns the handles from the start, so each early return below frees what was made so far through
  // the destructor.
  HostBuffer made(gpu.device, size);
  auto buffer_info = vk_struct<VkBufferCreateInfo>(VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO);
  buffer_info.size = size;
  buffer_info.usage = usage;
  buffer_info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
  if (VkResult r = vkCreateBuffer(gpu.device, &buffer_info, nullptr, &made.buffer_); r != VK_SUCCESS) {
    made.buffer_ = VK_NULL_HANDLE;
    return velk::fail(vk_failure(fmt::format("vkCreateBuffer ({})", purpose), r));
  }
  VkMemoryRequirements needs;
  vkGetBufferMemoryRequirements(gpu.device, made.buffer_, &needs);
  const auto type = find_memory_type(gpu.physical, needs.memoryTypeBits,
                                     VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
  auto allocate = vk_struct<VkMemoryAllocateInfo>(VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO);
  // The driver's size, which may be larger than the one asked for because of alignment.
  allocate.allocationSize = needs.size;
  // The 0 only fills the field when no type was found; the test on the next line then fails before
  // anything is allocated.
  allocate.memoryTypeIndex = type.value_or(0);
  if (!type || vkAllocateMemory(gpu.device, &allocate, nullptr, &made.memory_) != VK_SUCCESS) {
    made.memory_ = VK_NULL_HANDLE;
    return velk::fail(fmt::format("no host-visible Vulkan memory for the {}", purpose));
  }
  if (vkBindBufferMemory(gpu.device, made.buffer_, made.memory_, 0) != VK_SUCCESS) {
    return velk::fail(fmt::format("no host-visible Vulkan memory for the {}", purpose));
  }
  return made;
}

HostBuffer::HostBuffer(HostBuffer&& other) noexcept
    : device_(other.device_), size_(other.size_), buffer_(other.buffer_), memory_(other.memory_) {
  // The source gives up its handles, so only the new object frees them.
  other.buffer_ = VK_NULL_HANDLE;
  other.memory_ = VK_NULL_HANDLE;
}

HostBuffer::~HostBuffer() {
  if (memory_ != VK_NULL_HANDLE) vkFreeMemory(device_, memory_, nullptr);
  if (buffer_ != VK_NULL_HANDLE) vkDestroyBuffer(device_, buffer_, nullptr);
}

// The memory is host-coherent, so writes through the pointer need no flush before unmap.
VkResult HostBuffer::map(void** mapped) { return vkMapMemory(device_, memory_, 0, size_, 0, mapped); }

void HostBuffer::unmap() { vkUnmapMemory(device_, memory_); }

// ---------------------------------------------------------------------------------------------
// Commands run once

void begin_one_time_commands(VkCommandBuffer commands) {
  auto begin = vk_struct<VkCommandBufferBeginInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO);
  begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
  // The buffer must not be in use by the GPU, and its pool must allow single resets, as those from
  // make_command_pool do.
  vkResetCommandBuffer(commands, 0);
  vkBeginCommandBuffer(commands, &begin);
}

VkResult submit_and_wait(VkQueue queue, VkCommandBuffer commands) {
  vkEndCommandBuffer(commands);
  auto submit = vk_struct<VkSubmitInfo>(VK_STRUCTURE_TYPE_SUBMIT_INFO);
  submit.commandBufferCount = 1;
  submit.pCommandBuffers = &commands;
  VkResult r = vkQueueSubmit(queue, 1, &submit, VK_NULL_HANDLE);
  // Waits for everything on the queue, not just these commands. After success the command buffer
  // and the resources it used can be reused or freed.
  if (r == VK_SUCCESS) r = vkQueueWaitIdle(queue);
  return r;
}

void image_barrier(VkCommandBuffer commands, VkImage image, const LayoutChange& change) {
  auto barrier = vk_struct<VkImageMemoryBarrier>(VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER);
  barrier.srcAccessMask = change.src_access;
  barrier.dstAccessMask = change.dst_access;
  barrier.oldLayout = change.from;
  barrier.newLayout = change.to;
  // Ignored on both sides: the image stays with its queue family and only its layout and access
  // order change.
  barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
  barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
  barrier.image = image;
  barrier.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
  vkCmdPipelineBarrier(commands, change.src_stage, change.dst_stage, 0, 0, nullptr, 0, nullptr, 1, &barrier);
}

// The row length and image height stay 0, which tells Vulkan that rows follow each other without
// padding: 100x50 pixels of four bytes read 20000 bytes.
VkBufferImageCopy whole_image_copy(std::uint32_t width, std::uint32_t height) {
  VkBufferImageCopy region{};
  region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
  region.imageExtent = {width, height, 1};
  return region;
}

// ---------------------------------------------------------------------------------------------
// Views and pools

VkResult make_colour_view(VkDevice device, VkImage image, VkFormat format, VkImageView& view) {
  auto view_info = vk_struct<VkImageViewCreateInfo>(VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO);
  view_info.image = image;
  view_info.viewType = VK_IMAGE_VIEW_TYPE_2D;
  view_info.format = format;
  view_info.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
  return vkCreateImageView(device, &view_info, nullptr, &view);
}

VkResult make_sampler_set_pool(VkDevice device, std::uint32_t sets, VkDescriptorPool& pool) {
  // Each set holds one descriptor, so the same number limits both the descriptors and the sets.
  VkDescriptorPoolSize pool_size{VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, sets};
  auto pool_info = vk_struct<VkDescriptorPoolCreateInfo>(VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO);
  pool_info.flags = VK_DESCRIPTOR_POOL_CREATE_FREE_DESCRIPTOR_SET_BIT;
  pool_info.maxSets = sets;
  pool_info.poolSizeCount = 1;
  pool_info.pPoolSizes = &pool_size;
  return vkCreateDescriptorPool(device, &pool_info, nullptr, &pool);
}

VkResult make_command_pool(VkDevice device, std::uint32_t family, VkCommandPool& pool) {
  auto pool_info = vk_struct<VkCommandPoolCreateInfo>(VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO);
  // Without this flag vkResetCommandBuffer, which begin_one_time_commands calls, would not be
  // allowed.
  pool_info.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
  pool_info.queueFamilyIndex = family;
  return vkCreateCommandPool(device, &pool_info, nullptr, &pool);
}

// The buffer belongs to the pool and goes when the pool is destroyed.
VkResult allocate_command_buffer(VkDevice device, VkCommandPool pool, VkCommandBuffer& commands) {
  auto buffer_info = vk_struct<VkCommandBufferAllocateInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO);
  buffer_info.commandPool = pool;
  buffer_info.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
  buffer_info.commandBufferCount = 1;
  return vkAllocateCommandBuffers(device, &buffer_info, &commands);
}

}  // namespace telmor
