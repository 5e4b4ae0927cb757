// The Vulkan device of one window: instance, surface, the chosen adapter and its queue, the
// render pass, and a swap chain of our own (the toolkit's helper makes one that cannot be read
// back).
#pragma once

#include <vulkan/vulkan.h>

#include <cstdint>
#include <vector>

#include "platform/vulkan_support.h"
#include "platform/window_attempt.h"

struct GLFWwindow;

namespace telmor {

struct Swapchain {
  VkSwapchainKHR handle = VK_NULL_HANDLE;
  VkFormat format = VK_FORMAT_UNDEFINED;
  VkExtent2D extent{};
  std::uint32_t min_image_count = 0;  // as asked for; `images` may hold more
  std::vector<VkImage> images;
  std::vector<VkImageView> views;
  std::vector<VkFramebuffer> framebuffers;  // of the render pass, one per image
};

class VulkanDevice {
 public:
  explicit VulkanDevice(GLFWwindow* window) : window_(window) {}
  ~VulkanDevice();
  VulkanDevice(const VulkanDevice&) = delete;
  VulkanDevice& operator=(const VulkanDevice&) = delete;

  // Instance, surface, device, queue and render pass; the swap chain comes later.
  AttemptResult start();
  // At the window's frame buffer size.
  AttemptResult create_swapchain();
  // Waits for the device first.
  AttemptResult recreate_swapchain();

  VkInstance instance() const { return instance_; }
  const GpuParts& gpu() const { return gpu_; }
  const Swapchain& swapchain() const { return swapchain_; }

 private:
  void destroy_swapchain_parts();

  GLFWwindow* window_;
  VkInstance instance_ = VK_NULL_HANDLE;
  VkSurfaceKHR surface_ = VK_NULL_HANDLE;
  GpuParts gpu_;
  VkSurfaceFormatKHR surface_format_{};
  Swapchain swapchain_;
};

}  // namespace telmor
