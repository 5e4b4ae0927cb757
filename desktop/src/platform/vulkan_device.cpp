// The Vulkan device of one window.
//
// Sections: device choice; start; swap chain.
#include "platform/vulkan_device.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/window_glfw.h"

namespace telmor {
namespace {

// ---------------------------------------------------------------------------------------------
// Device choice

// Low power first: an integrated adapter, then a discrete one, then the rest (lavapipe is a CPU).
int power_rank(VkPhysicalDeviceType type) {
  // The lower number wins in choose_device: with an integrated adapter (0) and a discrete one (1)
  // in the same machine, the integrated one is taken.
  switch (type) {
    case VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU: return 0;
    case VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU: return 1;
    case VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU: return 2;
    case VK_PHYSICAL_DEVICE_TYPE_CPU: return 3;
    default: return 4;
  }
}

// An adapter together with the index of a queue family on it that can both draw and present to the
// surface.
struct DeviceChoice {
  VkPhysicalDevice device = VK_NULL_HANDLE;
  std::uint32_t family = 0;
};

// Asks twice, as Vulkan lists work: first for the count with a null array, then for that many
// records. Without this extension create_swapchain could not work on the adapter.
bool has_swapchain_extension(VkPhysicalDevice device) {
  std::uint32_t count = 0;
  vkEnumerateDeviceExtensionProperties(device, nullptr, &count, nullptr);
  std::vector<VkExtensionProperties> extensions(count);
  vkEnumerateDeviceExtensionProperties(device, nullptr, &count, extensions.data());
  return std::any_of(extensions.begin(), extensions.end(), [](const VkExtensionProperties& e) {
    return std::strcmp(e.extensionName, VK_KHR_SWAPCHAIN_EXTENSION_NAME) == 0;
  });
}

// Goes through the adapters and keeps the one with the lowest power_rank among those that have the
// swap chain extension and a usable queue family. Returns nothing when no adapter qualifies, which
// start reports as a failure.
std::optional<DeviceChoice> choose_device(VkInstance instance, VkSurfaceKHR surface) {
  std::uint32_t count = 0;
  vkEnumeratePhysicalDevices(instance, &count, nullptr);
  std::vector<VkPhysicalDevice> devices(count);
  vkEnumeratePhysicalDevices(instance, &count, devices.data());
  std::optional<DeviceChoice> best;
  // Higher than any rank that power_rank gives, so the first usable adapter is taken whatever its
  // type.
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
      // One family has to do both jobs, because start creates a single queue and uses it for
      // drawing and presenting.
      if ((families[family].queueFlags & VK_QUEUE_GRAPHICS_BIT) == 0 || presents != VK_TRUE) continue;
      const int rank = power_rank(properties.deviceType);
      // The strict comparison keeps the adapter listed first when two have the same rank.
      if (rank < best_rank) {
        best_rank = rank;
        best = DeviceChoice{device, family};
      }
      // The first suitable family is enough; later families of the same adapter would have the
      // same rank.
      break;
    }
  }
  return best;
}

// ImGui's colours assume a non-sRGB target: UNORM, BGRA or RGBA.
VkSurfaceFormatKHR choose_format(VkPhysicalDevice device, VkSurfaceKHR surface) {
  // The outer loop runs over the wanted formats, so BGRA wins even where the surface lists RGBA
  // before it. If neither is offered with the wanted colour space, the surface's first format is
  // used, and an empty list gives plain BGRA.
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


}  // namespace

// ---------------------------------------------------------------------------------------------
// Start

VulkanDevice::~VulkanDevice() {
  // Children go before their parents: framebuffers and views, then the swap chain and render pass,
  // then the device, the surface and last the instance. The null checks let this run after a start
  // that failed halfway. Nothing here waits for the GPU, so its work must have ended, and the
  // window must still exist while the surface is destroyed.
  destroy_swapchain_parts();
  if (gpu_.device != VK_NULL_HANDLE) {
    if (swapchain_.handle != VK_NULL_HANDLE) vkDestroySwapchainKHR(gpu_.device, swapchain_.handle, nullptr);
    if (gpu_.render_pass != VK_NULL_HANDLE) vkDestroyRenderPass(gpu_.device, gpu_.render_pass, nullptr);
    vkDestroyDevice(gpu_.device, nullptr);
  }
  if (surface_ != VK_NULL_HANDLE) vkDestroySurfaceKHR(instance_, surface_, nullptr);
  if (instance_ != VK_NULL_HANDLE) vkDestroyInstance(instance_, nullptr);
}

// Builds each object from the one before it and stops at the first failure. What was made by then
// stays in the members for the destructor to free, so a failed start needs no cleanup of its own.
AttemptResult VulkanDevice::start() {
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
    // The handle is set back to null so that the destructor does not destroy something that was
    // never made; the later failures below do the same.
    instance_ = VK_NULL_HANDLE;
    return velk::fail(vk_failure("vkCreateInstance", r));
  }
  // The surface comes before the device choice, because choose_device asks each queue family
  // whether it can present to it.
  if (VkResult r = glfwCreateWindowSurface(instance_, window_, nullptr, &surface_); r != VK_SUCCESS) {
    surface_ = VK_NULL_HANDLE;
    return velk::fail(vk_failure("glfwCreateWindowSurface", r));
  }
  std::optional<DeviceChoice> choice = choose_device(instance_, surface_);
  if (!choice) return velk::fail("no Vulkan device can draw to this window");
  gpu_.physical = choice->device;
  gpu_.family = choice->family;

  const float priority = 1.0f;
  auto queue_info = vk_struct<VkDeviceQueueCreateInfo>(VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO);
  queue_info.queueFamilyIndex = gpu_.family;
  queue_info.queueCount = 1;
  queue_info.pQueuePriorities = &priority;
  const char* device_extensions[] = {VK_KHR_SWAPCHAIN_EXTENSION_NAME};
  auto device_info = vk_struct<VkDeviceCreateInfo>(VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO);
  device_info.queueCreateInfoCount = 1;
  device_info.pQueueCreateInfos = &queue_info;
  device_info.enabledExtensionCount = 1;
  device_info.ppEnabledExtensionNames = device_extensions;
  if (VkResult r = vkCreateDevice(gpu_.physical, &device_info, nullptr, &gpu_.device); r != VK_SUCCESS) {
    gpu_.device = VK_NULL_HANDLE;
    return velk::fail(vk_failure("vkCreateDevice", r));
  }
  vkGetDeviceQueue(gpu_.device, gpu_.family, 0, &gpu_.queue);

  // Chosen once and kept: the render pass is made for this format and each later swap chain uses
  // it too, so the render pass still fits the framebuffers after recreate_swapchain.
  surface_format_ = choose_format(gpu_.physical, surface_);
  VkAttachmentDescription attachment{};
  attachment.format = surface_format_.format;
  attachment.samples = VK_SAMPLE_COUNT_1_BIT;
  // The old picture is cleared at the start of the pass, which is why the initial layout may be
  // undefined and the former contents lost. The final layout leaves the image ready to present
  // without a further barrier.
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
  // Orders the pass's first layout change and its colour writes after earlier colour output. A
  // submission that waits for the acquired image at this same stage thereby holds back the layout
  // change as well.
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
  if (VkResult r = vkCreateRenderPass(gpu_.device, &pass_info, nullptr, &gpu_.render_pass); r != VK_SUCCESS) {
    gpu_.render_pass = VK_NULL_HANDLE;
    return velk::fail(vk_failure("vkCreateRenderPass", r));
  }
  return std::monostate{};
}

// ---------------------------------------------------------------------------------------------
// Swap chain

AttemptResult VulkanDevice::create_swapchain() {
  // Needs a successful start, and empty view and framebuffer lists, since the loop at the end
  // appends to them. The surface's abilities are asked for on each call because the size changes
  // with the window.
  VkSurfaceCapabilitiesKHR caps;
  if (VkResult r = vkGetPhysicalDeviceSurfaceCapabilitiesKHR(gpu_.physical, surface_, &caps); r != VK_SUCCESS) {
    return velk::fail(vk_failure("vkGetPhysicalDeviceSurfaceCapabilitiesKHR", r));
  }
  // The images are created with transfer-source usage further down, which is only allowed when the
  // surface supports it.
  if ((caps.supportedUsageFlags & VK_IMAGE_USAGE_TRANSFER_SRC_BIT) == 0) {
    return velk::fail("the Vulkan surface cannot be read back");
  }
  VkExtent2D extent = caps.currentExtent;
  // This special width means that the surface takes its size from the swap chain, so the window's
  // frame buffer size is used, kept within the surface's limits. A size of 0 is raised to 1 before
  // the cast and the clamp.
  if (extent.width == 0xFFFFFFFFu) {
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window_, &width, &height);
    extent.width = std::clamp(static_cast<std::uint32_t>(std::max(width, 1)), caps.minImageExtent.width, caps.maxImageExtent.width);
    extent.height =
        std::clamp(static_cast<std::uint32_t>(std::max(height, 1)), caps.minImageExtent.height, caps.maxImageExtent.height);
  }
  // One image more than the minimum, so that drawing need not wait for the presentation engine to
  // give one back. A maximum of 0 means no limit: a minimum of 2 gives 3 images, but with a
  // maximum of 2 it gives 2.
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
  // Opaque if the surface has it, otherwise the lowest mode that it supports: a value and its
  // negative share only the lowest set bit, so 0b1100 gives 0b0100. Exactly one bit may be passed
  // here.
  info.compositeAlpha = (caps.supportedCompositeAlpha & VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR) != 0
                            ? VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR
                            : static_cast<VkCompositeAlphaFlagBitsKHR>(caps.supportedCompositeAlpha & -caps.supportedCompositeAlpha);
  info.presentMode = VK_PRESENT_MODE_FIFO_KHR;  // vertical sync, always supported
  info.clipped = VK_TRUE;
  // Null the first time. On a rebuild it lets the driver reuse what the old swap chain holds, so
  // the old one may be destroyed only after the create call.
  info.oldSwapchain = swapchain_.handle;
  VkSwapchainKHR handle = VK_NULL_HANDLE;
  VkResult r = vkCreateSwapchainKHR(gpu_.device, &info, nullptr, &handle);
  // Creation retires the old swap chain even when it fails, so it is destroyed in both cases. The
  // member is cleared before the result is checked, so that a failure leaves no dead handle
  // behind.
  if (swapchain_.handle != VK_NULL_HANDLE) vkDestroySwapchainKHR(gpu_.device, swapchain_.handle, nullptr);
  swapchain_.handle = VK_NULL_HANDLE;
  if (r != VK_SUCCESS) return velk::fail(vk_failure("vkCreateSwapchainKHR", r));
  swapchain_.handle = handle;
  swapchain_.format = surface_format_.format;
  swapchain_.extent = extent;
  swapchain_.min_image_count = image_count;

  // The driver may make more images than were asked for, so the real count is read back.
  std::uint32_t count = 0;
  vkGetSwapchainImagesKHR(gpu_.device, handle, &count, nullptr);
  swapchain_.images.resize(count);
  vkGetSwapchainImagesKHR(gpu_.device, handle, &count, swapchain_.images.data());
  for (VkImage image : swapchain_.images) {
    VkImageView view = VK_NULL_HANDLE;
    if (VkResult rv = make_colour_view(gpu_.device, image, swapchain_.format, view); rv != VK_SUCCESS) {
      return velk::fail(vk_failure("vkCreateImageView", rv));
    }
    // Stored before the framebuffer is made, so that destroy_swapchain_parts can still free the
    // view if the next step fails.
    swapchain_.views.push_back(view);
    auto framebuffer_info = vk_struct<VkFramebufferCreateInfo>(VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO);
    framebuffer_info.renderPass = gpu_.render_pass;
    framebuffer_info.attachmentCount = 1;
    framebuffer_info.pAttachments = &view;
    framebuffer_info.width = extent.width;
    framebuffer_info.height = extent.height;
    framebuffer_info.layers = 1;
    VkFramebuffer framebuffer = VK_NULL_HANDLE;
    if (VkResult rf = vkCreateFramebuffer(gpu_.device, &framebuffer_info, nullptr, &framebuffer); rf != VK_SUCCESS) {
      return velk::fail(vk_failure("vkCreateFramebuffer", rf));
    }
    swapchain_.framebuffers.push_back(framebuffer);
  }
  return std::monostate{};
}

void VulkanDevice::destroy_swapchain_parts() {
  // A start that failed before the device existed has nothing to free here.
  if (gpu_.device == VK_NULL_HANDLE) return;
  // Framebuffers refer to the views, so they go first. The images belong to the swap chain and are
  // only forgotten; its handle stays, as create_swapchain passes it on as the old one.
  for (VkFramebuffer framebuffer : swapchain_.framebuffers) vkDestroyFramebuffer(gpu_.device, framebuffer, nullptr);
  for (VkImageView view : swapchain_.views) vkDestroyImageView(gpu_.device, view, nullptr);
  swapchain_.framebuffers.clear();
  swapchain_.views.clear();
  swapchain_.images.clear();
}

AttemptResult VulkanDevice::recreate_swapchain() {
  // Frames still running may use the views and framebuffers, so the device has to be idle before
  // they are destroyed. After a failure this can be called again, since it first clears whatever
  // the last attempt left.
  vkDeviceWaitIdle(gpu_.device);
  destroy_swapchain_parts();
  return create_swapchain();
}

}  // namespace telmor
