// The Vulkan renderer: instance, surface, device and a swap chain of our own (the toolkit's helper
// makes one that cannot be read back), one frame in flight, Dear ImGui's Vulkan back end.
//
// Sections: device choice; swap chain; frame; the attempt.
#include <vulkan/vulkan.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_vulkan.h>
#include <imgui.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "shell/window_glfw.h"

namespace telmor {
namespace {

// A Vulkan description record with its type tag and every other member zero.
template <class T>
T vk_struct(VkStructureType type) {
  T value{};
  value.sType = type;
  return value;
}

std::string vk_failure(const char* what, VkResult result) { return fmt::format("{} failed (VkResult {})", what, static_cast<int>(result)); }

// The toolkit reports its own Vulkan failures through a callback; the loop checks after each frame.
VkResult toolkit_result = VK_SUCCESS;
void check_toolkit_result(VkResult result) {
  if (result < 0 && toolkit_result == VK_SUCCESS) toolkit_result = result;
}

// ---------------------------------------------------------------------------------------------
// Device choice

// Low power first: an integrated adapter, then a discrete one, then the rest (lavapipe is a CPU).
int power_rank(VkPhysicalDeviceType type) {
  switch (type) {
    case VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU: return 0;
    case VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU: return 1;
    case VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU: return 2;
    case VK_PHYSICAL_DEVICE_TYPE_CPU: return 3;
    default: return 4;
  }
}

struct DeviceChoice {
  VkPhysicalDevice device = VK_NULL_HANDLE;
  std::uint32_t family = 0;
};

bool has_swapchain_extension(VkPhysicalDevice device) {
  std::uint32_t count = 0;
  vkEnumerateDeviceExtensionProperties(device, nullptr, &count, nullptr);
  std::vector<VkExtensionProperties> extensions(count);
  vkEnumerateDeviceExtensionProperties(device, nullptr, &count, extensions.data());
  return std::any_of(extensions.begin(), extensions.end(), [](const VkExtensionProperties& e) {
    return std::strcmp(e.extensionName, VK_KHR_SWAPCHAIN_EXTENSION_NAME) == 0;
  });
}

std::optional<DeviceChoice> choose_device(VkInstance instance, VkSurfaceKHR surface) {
  std::uint32_t count = 0;
  vkEnumeratePhysicalDevices(instance, &count, nullptr);
  std::vector<VkPhysicalDevice> devices(count);
  vkEnumeratePhysicalDevices(instance, &count, devices.data());
  std::optional<DeviceChoice> best;
  int best_rank = 1 << 30;
  for (VkPhysicalDevice device : devices) {
    if (!has_swapchain_extension(device)) continue;
    VkPhysicalDeviceProperties properties;
    vkGetPhysicalDeviceProperties(device, &properties);
    std::uint32_t family_count = 0;
    vkGetPhysicalDeviceQueueFamilyProperties(device, &family_count, nullptr);
    std::vector<VkQueueFamilyProperties> families(family_count);
    vkGetPhysicalDeviceQueueFamilyProperties(device, &family_count, families.data());
    for (std::uint32_t family = 0; family < family_count; ++family) {
      VkBool32 presents = VK_FALSE;
      vkGetPhysicalDeviceSurfaceSupportKHR(device, family, surface, &presents);
      if ((families[family].queueFlags & VK_QUEUE_GRAPHICS_BIT) == 0 || presents != VK_TRUE) continue;
      const int rank = power_rank(properties.deviceType);
      if (rank < best_rank) {
        best_rank = rank;
        best = DeviceChoice{device, family};
      }
      break;
    }
  }
  return best;
}

// ---------------------------------------------------------------------------------------------
// Swap chain

struct Swapchain {
  VkSwapchainKHR handle = VK_NULL_HANDLE;
  VkFormat format = VK_FORMAT_UNDEFINED;
  VkExtent2D extent{};
  std::vector<VkImage> images;
  std::vector<VkImageView> views;
  std::vector<VkFramebuffer> framebuffers;
};

// ImGui's colours assume a non-sRGB target: UNORM, BGRA or RGBA.
VkSurfaceFormatKHR choose_format(VkPhysicalDevice device, VkSurfaceKHR surface) {
  std::uint32_t count = 0;
  vkGetPhysicalDeviceSurfaceFormatsKHR(device, surface, &count, nullptr);
  std::vector<VkSurfaceFormatKHR> formats(count);
  vkGetPhysicalDeviceSurfaceFormatsKHR(device, surface, &count, formats.data());
  for (VkFormat wanted : {VK_FORMAT_B8G8R8A8_UNORM, VK_FORMAT_R8G8B8A8_UNORM}) {
    for (const VkSurfaceFormatKHR& format : formats) {
      if (format.format == wanted && format.colorSpace == VK_COLOR_SPACE_SRGB_NONLINEAR_KHR) return format;
    }
  }
  return formats.empty() ? VkSurfaceFormatKHR{VK_FORMAT_B8G8R8A8_UNORM, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR} : formats.front();
}

class VulkanWindow {
 public:
  explicit VulkanWindow(GLFWwindow* window) : window_(window) {}
  ~VulkanWindow();
  VulkanWindow(const VulkanWindow&) = delete;
  VulkanWindow& operator=(const VulkanWindow&) = delete;

  AttemptResult start();
  AttemptResult run(const ClientFactory& create_client);

 private:
  AttemptResult create_swapchain();
  void destroy_swapchain_parts();
  AttemptResult recreate_swapchain();
  AttemptResult upload_fonts();
  AttemptResult draw_frame(WindowContext& context, bool& stale);
  AttemptResult read_back(std::uint32_t image_index, FrameImage& image);
  std::optional<std::uint32_t> memory_type(std::uint32_t bits, VkMemoryPropertyFlags flags) const;

  GLFWwindow* window_;
  VkInstance instance_ = VK_NULL_HANDLE;
  VkSurfaceKHR surface_ = VK_NULL_HANDLE;
  VkPhysicalDevice physical_ = VK_NULL_HANDLE;
  std::uint32_t family_ = 0;
  VkDevice device_ = VK_NULL_HANDLE;
  VkQueue queue_ = VK_NULL_HANDLE;
  VkRenderPass render_pass_ = VK_NULL_HANDLE;
  VkDescriptorPool descriptor_pool_ = VK_NULL_HANDLE;
  VkCommandPool command_pool_ = VK_NULL_HANDLE;
  VkCommandBuffer command_buffer_ = VK_NULL_HANDLE;
  VkSemaphore acquired_ = VK_NULL_HANDLE;
  VkSemaphore rendered_ = VK_NULL_HANDLE;
  VkFence frame_fence_ = VK_NULL_HANDLE;
  VkSurfaceFormatKHR surface_format_{};
  Swapchain swapchain_;
  bool toolkit_started_ = false;
};

VulkanWindow::~VulkanWindow() {
  if (device_ != VK_NULL_HANDLE) vkDeviceWaitIdle(device_);
  if (toolkit_started_) ImGui_ImplVulkan_Shutdown();
  destroy_swapchain_parts();
  if (device_ != VK_NULL_HANDLE) {
    if (swapchain_.handle != VK_NULL_HANDLE) vkDestroySwapchainKHR(device_, swapchain_.handle, nullptr);
    if (frame_fence_ != VK_NULL_HANDLE) vkDestroyFence(device_, frame_fence_, nullptr);
    if (rendered_ != VK_NULL_HANDLE) vkDestroySemaphore(device_, rendered_, nullptr);
    if (acquired_ != VK_NULL_HANDLE) vkDestroySemaphore(device_, acquired_, nullptr);
    if (command_pool_ != VK_NULL_HANDLE) vkDestroyCommandPool(device_, command_pool_, nullptr);
    if (descriptor_pool_ != VK_NULL_HANDLE) vkDestroyDescriptorPool(device_, descriptor_pool_, nullptr);
    if (render_pass_ != VK_NULL_HANDLE) vkDestroyRenderPass(device_, render_pass_, nullptr);
    vkDestroyDevice(device_, nullptr);
  }
  if (surface_ != VK_NULL_HANDLE) vkDestroySurfaceKHR(instance_, surface_, nullptr);
  if (instance_ != VK_NULL_HANDLE) vkDestroyInstance(instance_, nullptr);
}

std::optional<std::uint32_t> VulkanWindow::memory_type(std::uint32_t bits, VkMemoryPropertyFlags flags) const {
  VkPhysicalDeviceMemoryProperties properties;
  vkGetPhysicalDeviceMemoryProperties(physical_, &properties);
  for (std::uint32_t i = 0; i < properties.memoryTypeCount; ++i) {
    if ((bits & (1u << i)) != 0 && (properties.memoryTypes[i].propertyFlags & flags) == flags) return i;
  }
  return std::nullopt;
}

AttemptResult VulkanWindow::start() {
  if (glfwVulkanSupported() != GLFW_TRUE) return velk::fail(fmt::format("no Vulkan loader or driver: {}", glfw_error_text()));
  std::uint32_t extension_count = 0;
  const char** extensions = glfwGetRequiredInstanceExtensions(&extension_count);
  if (extensions == nullptr) return velk::fail(fmt::format("no Vulkan surface for this window system: {}", glfw_error_text()));

  auto application = vk_struct<VkApplicationInfo>(VK_STRUCTURE_TYPE_APPLICATION_INFO);
  application.pApplicationName = "telmor-corvel";
  application.apiVersion = VK_API_VERSION_1_0;
  auto instance_info = vk_struct<VkInstanceCreateInfo>(VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO);
  instance_info.pApplicationInfo = &application;
  instance_info.enabledExtensionCount = extension_count;
  instance_info.ppEnabledExtensionNames = extensions;
  if (VkResult r = vkCreateInstance(&instance_info, nullptr, &instance_); r != VK_SUCCESS) {
    instance_ = VK_NULL_HANDLE;
    return velk::fail(vk_failure("vkCreateInstance", r));
  }
  if (VkResult r = glfwCreateWindowSurface(instance_, window_, nullptr, &surface_); r != VK_SUCCESS) {
    surface_ = VK_NULL_HANDLE;
    return velk::fail(vk_failure("glfwCreateWindowSurface", r));
  }
  std::optional<DeviceChoice> choice = choose_device(instance_, surface_);
  if (!choice) return velk::fail("no Vulkan device can draw to this window");
  physical_ = choice->device;
  family_ = choice->family;

  const float priority = 1.0f;
  auto queue_info = vk_struct<VkDeviceQueueCreateInfo>(VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO);
  queue_info.queueFamilyIndex = family_;
  queue_info.queueCount = 1;
  queue_info.pQueuePriorities = &priority;
  const char* device_extensions[] = {VK_KHR_SWAPCHAIN_EXTENSION_NAME};
  auto device_info = vk_struct<VkDeviceCreateInfo>(VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO);
  device_info.queueCreateInfoCount = 1;
  device_info.pQueueCreateInfos = &queue_info;
  device_info.enabledExtensionCount = 1;
  device_info.ppEnabledExtensionNames = device_extensions;
  if (VkResult r = vkCreateDevice(physical_, &device_info, nullptr, &device_); r != VK_SUCCESS) {
    device_ = VK_NULL_HANDLE;
    return velk::fail(vk_failure("vkCreateDevice", r));
  }
  vkGetDeviceQueue(device_, family_, 0, &queue_);

  surface_format_ = choose_format(physical_, surface_);
  VkAttachmentDescription attachment{};
  attachment.format = surface_format_.format;
  attachment.samples = VK_SAMPLE_COUNT_1_BIT;
  attachment.loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR;
  attachment.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
  attachment.stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
  attachment.stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
  attachment.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
  attachment.finalLayout = VK_IMAGE_LAYOUT_PRESENT_SRC_KHR;
  VkAttachmentReference colour{0, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
  VkSubpassDescription subpass{};
  subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
  subpass.colorAttachmentCount = 1;
  subpass.pColorAttachments = &colour;
  VkSubpassDependency dependency{};
  dependency.srcSubpass = VK_SUBPASS_EXTERNAL;
  dependency.dstSubpass = 0;
  dependency.srcStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
  dependency.dstStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
  dependency.dstAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
  auto pass_info = vk_struct<VkRenderPassCreateInfo>(VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO);
  pass_info.attachmentCount = 1;
  pass_info.pAttachments = &attachment;
  pass_info.subpassCount = 1;
  pass_info.pSubpasses = &subpass;
  pass_info.dependencyCount = 1;
  pass_info.pDependencies = &dependency;
  if (VkResult r = vkCreateRenderPass(device_, &pass_info, nullptr, &render_pass_); r != VK_SUCCESS) {
    render_pass_ = VK_NULL_HANDLE;
    return velk::fail(vk_failure("vkCreateRenderPass", r));
  }

  VkDescriptorPoolSize pool_size{VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 64};
  auto pool_info = vk_struct<VkDescriptorPoolCreateInfo>(VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO);
  pool_info.flags = VK_DESCRIPTOR_POOL_CREATE_FREE_DESCRIPTOR_SET_BIT;
  pool_info.maxSets = 64;
  pool_info.poolSizeCount = 1;
  pool_info.pPoolSizes = &pool_size;
  if (VkResult r = vkCreateDescriptorPool(device_, &pool_info, nullptr, &descriptor_pool_); r != VK_SUCCESS) {
    descriptor_pool_ = VK_NULL_HANDLE;
    return velk::fail(vk_failure("vkCreateDescriptorPool", r));
  }
  auto command_pool_info = vk_struct<VkCommandPoolCreateInfo>(VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO);
  command_pool_info.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
  command_pool_info.queueFamilyIndex = family_;
  if (VkResult r = vkCreateCommandPool(device_, &command_pool_info, nullptr, &command_pool_); r != VK_SUCCESS) {
    command_pool_ = VK_NULL_HANDLE;
    return velk::fail(vk_failure("vkCreateCommandPool", r));
  }
  auto buffer_info = vk_struct<VkCommandBufferAllocateInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO);
  buffer_info.commandPool = command_pool_;
  buffer_info.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
  buffer_info.commandBufferCount = 1;
  if (VkResult r = vkAllocateCommandBuffers(device_, &buffer_info, &command_buffer_); r != VK_SUCCESS) {
    return velk::fail(vk_failure("vkAllocateCommandBuffers", r));
  }
  auto semaphore_info = vk_struct<VkSemaphoreCreateInfo>(VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO);
  auto fence_info = vk_struct<VkFenceCreateInfo>(VK_STRUCTURE_TYPE_FENCE_CREATE_INFO);
  if (vkCreateSemaphore(device_, &semaphore_info, nullptr, &acquired_) != VK_SUCCESS ||
      vkCreateSemaphore(device_, &semaphore_info, nullptr, &rendered_) != VK_SUCCESS ||
      vkCreateFence(device_, &fence_info, nullptr, &frame_fence_) != VK_SUCCESS) {
    return velk::fail("Vulkan could not make its frame signals");
  }
  return create_swapchain();
}

AttemptResult VulkanWindow::create_swapchain() {
  VkSurfaceCapabilitiesKHR caps;
  if (VkResult r = vkGetPhysicalDeviceSurfaceCapabilitiesKHR(physical_, surface_, &caps); r != VK_SUCCESS) {
    return velk::fail(vk_failure("vkGetPhysicalDeviceSurfaceCapabilitiesKHR", r));
  }
  if ((caps.supportedUsageFlags & VK_IMAGE_USAGE_TRANSFER_SRC_BIT) == 0) {
    return velk::fail("the Vulkan surface cannot be read back");
  }
  VkExtent2D extent = caps.currentExtent;
  if (extent.width == 0xFFFFFFFFu) {
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window_, &width, &height);
    extent.width = std::clamp(static_cast<std::uint32_t>(std::max(width, 1)), caps.minImageExtent.width, caps.maxImageExtent.width);
    extent.height =
        std::clamp(static_cast<std::uint32_t>(std::max(height, 1)), caps.minImageExtent.height, caps.maxImageExtent.height);
  }
  std::uint32_t image_count = std::max(caps.minImageCount + 1, 2u);
  if (caps.maxImageCount > 0) image_count = std::min(image_count, caps.maxImageCount);

  auto info = vk_struct<VkSwapchainCreateInfoKHR>(VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR);
  info.surface = surface_;
  info.minImageCount = image_count;
  info.imageFormat = surface_format_.format;
  info.imageColorSpace = surface_format_.colorSpace;
  info.imageExtent = extent;
  info.imageArrayLayers = 1;
  info.imageUsage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT;
  info.imageSharingMode = VK_SHARING_MODE_EXCLUSIVE;
  info.preTransform = caps.currentTransform;
  info.compositeAlpha = (caps.supportedCompositeAlpha & VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR) != 0
                            ? VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR
                            : static_cast<VkCompositeAlphaFlagBitsKHR>(caps.supportedCompositeAlpha & -caps.supportedCompositeAlpha);
  info.presentMode = VK_PRESENT_MODE_FIFO_KHR;  // vertical sync, always supported
  info.clipped = VK_TRUE;
  info.oldSwapchain = swapchain_.handle;
  VkSwapchainKHR handle = VK_NULL_HANDLE;
  VkResult r = vkCreateSwapchainKHR(device_, &info, nullptr, &handle);
  if (swapchain_.handle != VK_NULL_HANDLE) vkDestroySwapchainKHR(device_, swapchain_.handle, nullptr);
  swapchain_.handle = VK_NULL_HANDLE;
  if (r != VK_SUCCESS) return velk::fail(vk_failure("vkCreateSwapchainKHR", r));
  swapchain_.handle = handle;
  swapchain_.format = surface_format_.format;
  swapchain_.extent = extent;

  std::uint32_t count = 0;
  vkGetSwapchainImagesKHR(device_, handle, &count, nullptr);
  swapchain_.images.resize(count);
  vkGetSwapchainImagesKHR(device_, handle, &count, swapchain_.images.data());
  for (VkImage image : swapchain_.images) {
    auto view_info = vk_struct<VkImageViewCreateInfo>(VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO);
    view_info.image = image;
    view_info.viewType = VK_IMAGE_VIEW_TYPE_2D;
    view_info.format = swapchain_.format;
    view_info.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    VkImageView view = VK_NULL_HANDLE;
    if (VkResult rv = vkCreateImageView(device_, &view_info, nullptr, &view); rv != VK_SUCCESS) {
      return velk::fail(vk_failure("vkCreateImageView", rv));
    }
    swapchain_.views.push_back(view);
    auto framebuffer_info = vk_struct<VkFramebufferCreateInfo>(VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO);
    framebuffer_info.renderPass = render_pass_;
    framebuffer_info.attachmentCount = 1;
    framebuffer_info.pAttachments = &view;
    framebuffer_info.width = extent.width;
    framebuffer_info.height = extent.height;
    framebuffer_info.layers = 1;
    VkFramebuffer framebuffer = VK_NULL_HANDLE;
    if (VkResult rf = vkCreateFramebuffer(device_, &framebuffer_info, nullptr, &framebuffer); rf != VK_SUCCESS) {
      return velk::fail(vk_failure("vkCreateFramebuffer", rf));
    }
    swapchain_.framebuffers.push_back(framebuffer);
  }
  if (toolkit_started_) ImGui_ImplVulkan_SetMinImageCount(std::max(image_count, 2u));
  return std::monostate{};
}

void VulkanWindow::destroy_swapchain_parts() {
  if (device_ == VK_NULL_HANDLE) return;
  for (VkFramebuffer framebuffer : swapchain_.framebuffers) vkDestroyFramebuffer(device_, framebuffer, nullptr);
  for (VkImageView view : swapchain_.views) vkDestroyImageView(device_, view, nullptr);
  swapchain_.framebuffers.clear();
  swapchain_.views.clear();
  swapchain_.images.clear();
}

AttemptResult VulkanWindow::recreate_swapchain() {
  vkDeviceWaitIdle(device_);
  destroy_swapchain_parts();
  return create_swapchain();
}

AttemptResult VulkanWindow::upload_fonts() {
  auto begin = vk_struct<VkCommandBufferBeginInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO);
  begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
  vkResetCommandBuffer(command_buffer_, 0);
  vkBeginCommandBuffer(command_buffer_, &begin);
  ImGui_ImplVulkan_CreateFontsTexture(command_buffer_);
  vkEndCommandBuffer(command_buffer_);
  auto submit = vk_struct<VkSubmitInfo>(VK_STRUCTURE_TYPE_SUBMIT_INFO);
  submit.commandBufferCount = 1;
  submit.pCommandBuffers = &command_buffer_;
  if (VkResult r = vkQueueSubmit(queue_, 1, &submit, VK_NULL_HANDLE); r != VK_SUCCESS) {
    return velk::fail(vk_failure("vkQueueSubmit (fonts)", r));
  }
  vkDeviceWaitIdle(device_);
  ImGui_ImplVulkan_DestroyFontUploadObjects();
  return std::monostate{};
}

// ---------------------------------------------------------------------------------------------
// Frame

// Copies a presented-layout swap chain image out through a host-visible buffer.
AttemptResult VulkanWindow::read_back(std::uint32_t image_index, FrameImage& image) {
  const VkExtent2D extent = swapchain_.extent;
  const VkDeviceSize size = VkDeviceSize{extent.width} * extent.height * 4;
  auto buffer_info = vk_struct<VkBufferCreateInfo>(VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO);
  buffer_info.size = size;
  buffer_info.usage = VK_BUFFER_USAGE_TRANSFER_DST_BIT;
  buffer_info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
  VkBuffer buffer = VK_NULL_HANDLE;
  if (VkResult r = vkCreateBuffer(device_, &buffer_info, nullptr, &buffer); r != VK_SUCCESS) {
    return velk::fail(vk_failure("vkCreateBuffer (read-back)", r));
  }
  VkMemoryRequirements needs;
  vkGetBufferMemoryRequirements(device_, buffer, &needs);
  auto type = memory_type(needs.memoryTypeBits, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
  VkDeviceMemory memory = VK_NULL_HANDLE;
  auto allocate = vk_struct<VkMemoryAllocateInfo>(VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO);
  allocate.allocationSize = needs.size;
  allocate.memoryTypeIndex = type.value_or(0);
  auto release = [&] {
    if (memory != VK_NULL_HANDLE) vkFreeMemory(device_, memory, nullptr);
    vkDestroyBuffer(device_, buffer, nullptr);
  };
  if (!type || vkAllocateMemory(device_, &allocate, nullptr, &memory) != VK_SUCCESS) {
    release();
    return velk::fail("no host-visible Vulkan memory for the read-back");
  }
  vkBindBufferMemory(device_, buffer, memory, 0);

  auto begin = vk_struct<VkCommandBufferBeginInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO);
  begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
  vkResetCommandBuffer(command_buffer_, 0);
  vkBeginCommandBuffer(command_buffer_, &begin);
  auto barrier = vk_struct<VkImageMemoryBarrier>(VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER);
  barrier.srcAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
  barrier.dstAccessMask = VK_ACCESS_TRANSFER_READ_BIT;
  barrier.oldLayout = VK_IMAGE_LAYOUT_PRESENT_SRC_KHR;
  barrier.newLayout = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
  barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
  barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
  barrier.image = swapchain_.images[image_index];
  barrier.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
  vkCmdPipelineBarrier(command_buffer_, VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 0,
                       nullptr, 0, nullptr, 1, &barrier);
  VkBufferImageCopy region{};
  region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
  region.imageExtent = {extent.width, extent.height, 1};
  vkCmdCopyImageToBuffer(command_buffer_, barrier.image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, buffer, 1, &region);
  barrier.srcAccessMask = VK_ACCESS_TRANSFER_READ_BIT;
  barrier.dstAccessMask = 0;
  barrier.oldLayout = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
  barrier.newLayout = VK_IMAGE_LAYOUT_PRESENT_SRC_KHR;
  vkCmdPipelineBarrier(command_buffer_, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT, 0, 0, nullptr, 0,
                       nullptr, 1, &barrier);
  vkEndCommandBuffer(command_buffer_);
  auto submit = vk_struct<VkSubmitInfo>(VK_STRUCTURE_TYPE_SUBMIT_INFO);
  submit.commandBufferCount = 1;
  submit.pCommandBuffers = &command_buffer_;
  VkResult r = vkQueueSubmit(queue_, 1, &submit, VK_NULL_HANDLE);
  if (r == VK_SUCCESS) r = vkQueueWaitIdle(queue_);
  void* mapped = nullptr;
  if (r == VK_SUCCESS) r = vkMapMemory(device_, memory, 0, size, 0, &mapped);
  if (r != VK_SUCCESS) {
    release();
    return velk::fail(vk_failure("the Vulkan read-back", r));
  }
  image.width = static_cast<int>(extent.width);
  image.height = static_cast<int>(extent.height);
  image.rgba.assign(static_cast<const std::uint8_t*>(mapped), static_cast<const std::uint8_t*>(mapped) + size);
  vkUnmapMemory(device_, memory);
  release();
  const bool bgra = swapchain_.format == VK_FORMAT_B8G8R8A8_UNORM;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    if (bgra) std::swap(image.rgba[i], image.rgba[i + 2]);
    image.rgba[i + 3] = 255;
  }
  return std::monostate{};
}

// One frame: acquire, draw, submit, read back when asked, present. `stale` is set when the swap
// chain no longer fits the window.
AttemptResult VulkanWindow::draw_frame(WindowContext& context, bool& stale) {
  std::uint32_t image_index = 0;
  VkResult r = vkAcquireNextImageKHR(device_, swapchain_.handle, UINT64_MAX, acquired_, VK_NULL_HANDLE, &image_index);
  if (r == VK_ERROR_OUT_OF_DATE_KHR) {
    stale = true;
    ImGui::EndFrame();
    return std::monostate{};
  }
  if (r != VK_SUCCESS && r != VK_SUBOPTIMAL_KHR) return velk::fail(vk_failure("vkAcquireNextImageKHR", r));

  ImGui::Render();
  auto begin = vk_struct<VkCommandBufferBeginInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO);
  begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
  vkResetCommandBuffer(command_buffer_, 0);
  vkBeginCommandBuffer(command_buffer_, &begin);
  VkClearValue clear{};
  clear.color = {{0.11f, 0.11f, 0.12f, 1.0f}};
  auto pass = vk_struct<VkRenderPassBeginInfo>(VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO);
  pass.renderPass = render_pass_;
  pass.framebuffer = swapchain_.framebuffers[image_index];
  pass.renderArea.extent = swapchain_.extent;
  pass.clearValueCount = 1;
  pass.pClearValues = &clear;
  vkCmdBeginRenderPass(command_buffer_, &pass, VK_SUBPASS_CONTENTS_INLINE);
  ImGui_ImplVulkan_RenderDrawData(ImGui::GetDrawData(), command_buffer_);
  vkCmdEndRenderPass(command_buffer_);
  vkEndCommandBuffer(command_buffer_);

  const VkPipelineStageFlags wait_stage = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
  auto submit = vk_struct<VkSubmitInfo>(VK_STRUCTURE_TYPE_SUBMIT_INFO);
  submit.waitSemaphoreCount = 1;
  submit.pWaitSemaphores = &acquired_;
  submit.pWaitDstStageMask = &wait_stage;
  submit.commandBufferCount = 1;
  submit.pCommandBuffers = &command_buffer_;
  submit.signalSemaphoreCount = 1;
  submit.pSignalSemaphores = &rendered_;
  vkResetFences(device_, 1, &frame_fence_);
  if (r = vkQueueSubmit(queue_, 1, &submit, frame_fence_); r != VK_SUCCESS) return velk::fail(vk_failure("vkQueueSubmit", r));
  if (r = vkWaitForFences(device_, 1, &frame_fence_, VK_TRUE, UINT64_MAX); r != VK_SUCCESS) {
    return velk::fail(vk_failure("vkWaitForFences", r));
  }

  if (FrameCapture capture = context.take_capture()) {
    FrameImage image;
    AttemptResult read = read_back(image_index, image);
    if (!read) capture(velk::fail(read.error()));
    else capture(std::move(image));
  }

  auto present = vk_struct<VkPresentInfoKHR>(VK_STRUCTURE_TYPE_PRESENT_INFO_KHR);
  present.waitSemaphoreCount = 1;
  present.pWaitSemaphores = &rendered_;
  present.swapchainCount = 1;
  present.pSwapchains = &swapchain_.handle;
  present.pImageIndices = &image_index;
  r = vkQueuePresentKHR(queue_, &present);
  if (r == VK_ERROR_OUT_OF_DATE_KHR || r == VK_SUBOPTIMAL_KHR) {
    stale = true;
  } else if (r != VK_SUCCESS) {
    return velk::fail(vk_failure("vkQueuePresentKHR", r));
  }
  if (toolkit_result != VK_SUCCESS) return velk::fail(vk_failure("the GUI toolkit's Vulkan drawing", toolkit_result));
  return std::monostate{};
}

// ---------------------------------------------------------------------------------------------
// The attempt

AttemptResult VulkanWindow::run(const ClientFactory& create_client) {
  GuiContext gui;
  if (!ImGui_ImplGlfw_InitForVulkan(window_, true)) return velk::fail("the GUI toolkit could not use the window");
  toolkit_result = VK_SUCCESS;
  ImGui_ImplVulkan_InitInfo info{};
  info.Instance = instance_;
  info.PhysicalDevice = physical_;
  info.Device = device_;
  info.QueueFamily = family_;
  info.Queue = queue_;
  info.DescriptorPool = descriptor_pool_;
  info.MinImageCount = std::max<std::uint32_t>(static_cast<std::uint32_t>(swapchain_.images.size()), 2u);
  info.ImageCount = info.MinImageCount;
  info.MSAASamples = VK_SAMPLE_COUNT_1_BIT;
  info.CheckVkResultFn = check_toolkit_result;
  if (!ImGui_ImplVulkan_Init(&info, render_pass_)) {
    ImGui_ImplGlfw_Shutdown();
    return velk::fail("the GUI toolkit could not draw with Vulkan");
  }
  toolkit_started_ = true;
  struct Backends {
    VulkanWindow& owner;
    ~Backends() {
      vkDeviceWaitIdle(owner.device_);
      ImGui_ImplVulkan_Shutdown();
      owner.toolkit_started_ = false;
      ImGui_ImplGlfw_Shutdown();
    }
  } backends{*this};
  if (AttemptResult fonts = upload_fonts(); !fonts) return fonts;

  WindowContext context;
  std::unique_ptr<WindowClient> client = create_client(context);
  FramePacer pacer;
  bool stale = false;
  while (pacer.next_frame(window_, context)) {
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window_, &width, &height);
    if (width <= 0 || height <= 0) continue;  // minimised
    if (stale || static_cast<std::uint32_t>(width) != swapchain_.extent.width ||
        static_cast<std::uint32_t>(height) != swapchain_.extent.height) {
      if (AttemptResult again = recreate_swapchain(); !again) return again;
      stale = false;
    }
    ImGui_ImplVulkan_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
    if (client) client->update(context);
    if (AttemptResult drawn = draw_frame(context, stale); !drawn) return drawn;
    context.frame_drawn();
  }
  return std::monostate{};
}

}  // namespace

AttemptResult run_vulkan_window(const WindowSettings& settings, const ClientFactory& create_client) {
  auto session = GlfwSession::start();
  if (!session) return velk::fail(session.error());
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
  GlfwWindowPtr window = create_glfw_window(settings);
  if (!window) return velk::fail(fmt::format("no window for Vulkan: {}", glfw_error_text()));
  VulkanWindow vulkan(window.get());
  if (AttemptResult started = vulkan.start(); !started) return started;
  return vulkan.run(create_client);
}

}  // namespace telmor
