// The Vulkan renderer's window loop: the device of vulkan_device.h, one frame in flight, Dear
// ImGui's Vulkan back end, the window's textures from vulkan_textures.h, and the read-back of a
// drawn frame.
//
// Sections: the window; toolkit; frame; the attempt.
#include <vulkan/vulkan.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_vulkan.h>
#include <imgui.h>

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "platform/vulkan_device.h"
#include "platform/vulkan_support.h"
#include "platform/vulkan_textures.h"
#include "platform/window_glfw.h"

namespace telmor {
namespace {

// The toolkit reports its own Vulkan failures through a callback; the loop checks after each frame.
VkResult toolkit_result = VK_SUCCESS;
// Vulkan's error codes are negative and its other status codes are not, so VK_SUBOPTIMAL_KHR
// passes while VK_ERROR_DEVICE_LOST (-4) is kept. The first error stays until run() clears it;
// later ones do not overwrite it.
void check_toolkit_result(VkResult result) {
  if (result < 0 && toolkit_result == VK_SUCCESS) toolkit_result = result;
}

// ---------------------------------------------------------------------------------------------
// The window

class VulkanWindow {
 public:
  explicit VulkanWindow(GLFWwindow* window) : window_(window), device_(window) {}
  ~VulkanWindow();
  VulkanWindow(const VulkanWindow&) = delete;
  VulkanWindow& operator=(const VulkanWindow&) = delete;

  // Must succeed before run(), which uses the device, descriptor pool, command buffer and swap
  // chain as start() left them.
  AttemptResult start();
  AttemptResult run(float pixels_per_point, const ClientFactory& create_client);

 private:
  AttemptResult recreate_swapchain();
  AttemptResult upload_fonts();
  AttemptResult restart_toolkit();
  AttemptResult draw_frame(WindowContext& context, VulkanTextures& textures, bool& stale);
  AttemptResult read_back(std::uint32_t image_index, FrameImage& image);

  GLFWwindow* window_;
  VulkanDevice device_;
  VkDescriptorPool descriptor_pool_ = VK_NULL_HANDLE;
  VkCommandPool command_pool_ = VK_NULL_HANDLE;
  // The font uploads, the frame and the read-back all record into this one buffer, so each use
  // must have finished on the GPU before the next begins.
  VkCommandBuffer command_buffer_ = VK_NULL_HANDLE;
  VkSemaphore acquired_ = VK_NULL_HANDLE;
  VkSemaphore rendered_ = VK_NULL_HANDLE;
  VkFence frame_fence_ = VK_NULL_HANDLE;
  // A member because restart_toolkit() passes the settings that run() filled in to the back end a
  // second time.
  ImGui_ImplVulkan_InitInfo toolkit_info_{};
  // True while the Vulkan back end is initialised. run()'s Backends and the destructor both look
  // at it, so only one of them shuts the back end down.
  bool toolkit_started_ = false;
};

// The frame's parts go first; the device and its swap chain go after them, with the member.
VulkanWindow::~VulkanWindow() {
  const VkDevice device = device_.gpu().device;
  // start() can fail before there is a device; then none of the handles below was made.
  if (device == VK_NULL_HANDLE) return;
  // The frame fence covers the drawing only, and a present may still be waiting on rendered_, so
  // the queues must drain before anything is destroyed.
  vkDeviceWaitIdle(device);
  if (toolkit_started_) ImGui_ImplVulkan_Shutdown();
  if (frame_fence_ != VK_NULL_HANDLE) vkDestroyFence(device, frame_fence_, nullptr);
  if (rendered_ != VK_NULL_HANDLE) vkDestroySemaphore(device, rendered_, nullptr);
  if (acquired_ != VK_NULL_HANDLE) vkDestroySemaphore(device, acquired_, nullptr);
  // This also frees command_buffer_, which was allocated from the pool.
  if (command_pool_ != VK_NULL_HANDLE) vkDestroyCommandPool(device, command_pool_, nullptr);
  if (descriptor_pool_ != VK_NULL_HANDLE) vkDestroyDescriptorPool(device, descriptor_pool_, nullptr);
}

AttemptResult VulkanWindow::start() {
  VELK_TRY_VOID(device_.start());
  const VkDevice device = device_.gpu().device;
  // The toolkit's own font set; reset whenever the toolkit restarts for new fonts.
  if (VkResult r = make_sampler_set_pool(device, 4, descriptor_pool_); r != VK_SUCCESS) {
    // The destructor destroys each handle that is not null, so a failed creation sets its handle
    // back to null.
    descriptor_pool_ = VK_NULL_HANDLE;
    return velk::fail(vk_failure("vkCreateDescriptorPool", r));
  }
  if (VkResult r = make_command_pool(device, device_.gpu().family, command_pool_); r != VK_SUCCESS) {
    command_pool_ = VK_NULL_HANDLE;
    return velk::fail(vk_failure("vkCreateCommandPool", r));
  }
  if (VkResult r = allocate_command_buffer(device, command_pool_, command_buffer_); r != VK_SUCCESS) {
    return velk::fail(vk_failure("vkAllocateCommandBuffers", r));
  }
  auto semaphore_info = vk_struct<VkSemaphoreCreateInfo>(VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO);
  auto fence_info = vk_struct<VkFenceCreateInfo>(VK_STRUCTURE_TYPE_FENCE_CREATE_INFO);
  // The fence may start in either state: draw_frame() resets it right before each submit and waits
  // for it only afterwards.
  if (vkCreateSemaphore(device, &semaphore_info, nullptr, &acquired_) != VK_SUCCESS ||
      vkCreateSemaphore(device, &semaphore_info, nullptr, &rendered_) != VK_SUCCESS ||
      vkCreateFence(device, &fence_info, nullptr, &frame_fence_) != VK_SUCCESS) {
    return velk::fail("Vulkan could not make its frame signals");
  }
  return device_.create_swapchain();
}

AttemptResult VulkanWindow::recreate_swapchain() {
  VELK_TRY_VOID(device_.recreate_swapchain());
  // The back end asserts a minimum of at least 2 images, so a swap chain that reports 1 is passed
  // on as 2.
  if (toolkit_started_) ImGui_ImplVulkan_SetMinImageCount(std::max(device_.swapchain().min_image_count, 2u));
  return std::monostate{};
}

// ---------------------------------------------------------------------------------------------
// Toolkit

AttemptResult VulkanWindow::upload_fonts() {
  // Needs the atlas already built and command_buffer_ idle. The copy must be complete when this
  // call returns, because the staging memory it reads is released just below.
  const VkResult r = run_one_time_commands(device_.gpu().queue, command_buffer_,
                                           [](VkCommandBuffer commands) { ImGui_ImplVulkan_CreateFontsTexture(commands); });
  if (r != VK_SUCCESS) return velk::fail(vk_failure("vkQueueSubmit (fonts)", r));
  ImGui_ImplVulkan_DestroyFontUploadObjects();
  return std::monostate{};
}

// The 1.86 back end cannot replace its font texture: it starts again with the new atlas.
AttemptResult VulkanWindow::restart_toolkit() {
  const VkDevice device = device_.gpu().device;
  vkDeviceWaitIdle(device);
  ImGui_ImplVulkan_Shutdown();
  // Cleared before the new start, so that if it fails the clean-up does not shut down a back end
  // that is not running.
  toolkit_started_ = false;
  // Gives back the old font texture's descriptor set, so the new start allocates from an empty
  // pool. The idle wait above ensures that no frame still uses that set.
  vkResetDescriptorPool(device, descriptor_pool_, 0);
  if (!ImGui_ImplVulkan_Init(&toolkit_info_, device_.gpu().render_pass)) {
    return velk::fail("the GUI toolkit could not draw with Vulkan");
  }
  toolkit_started_ = true;
  return upload_fonts();
}

// ---------------------------------------------------------------------------------------------
// Frame

// Copies a presented-layout swap chain image out through a host-visible buffer.
AttemptResult VulkanWindow::read_back(std::uint32_t image_index, FrameImage& image) {
  const Swapchain& swapchain = device_.swapchain();
  const VkExtent2D extent = swapchain.extent;
  // Four bytes a pixel, multiplied in 64 bits: 800 x 600 gives 1,920,000.
  const VkDeviceSize size = VkDeviceSize{extent.width} * extent.height * 4;
  VELK_TRY(buffer, HostBuffer::make(device_.gpu(), size, VK_BUFFER_USAGE_TRANSFER_DST_BIT, "read-back"));
  const VkImage source = swapchain.images[image_index];
  VkResult r = run_one_time_commands(device_.gpu().queue, command_buffer_, [&](VkCommandBuffer commands) {
    // The copy needs the transfer-source layout. The barrier also makes the copy wait until the
    // render pass's colour writes are finished and visible.
    image_barrier(commands, source,
                  {.from = VK_IMAGE_LAYOUT_PRESENT_SRC_KHR,
                   .to = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                   .src_access = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT,
                   .dst_access = VK_ACCESS_TRANSFER_READ_BIT,
                   .src_stage = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT,
                   .dst_stage = VK_PIPELINE_STAGE_TRANSFER_BIT});
    const VkBufferImageCopy region = whole_image_copy(extent.width, extent.height);
    vkCmdCopyImageToBuffer(commands, source, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, buffer.buffer(), 1, &region);
    // Back to the layout that presenting requires, since draw_frame() presents this same image
    // after the read-back.
    image_barrier(commands, source,
                  {.from = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                   .to = VK_IMAGE_LAYOUT_PRESENT_SRC_KHR,
                   .src_access = VK_ACCESS_TRANSFER_READ_BIT,
                   .dst_access = 0,
                   .src_stage = VK_PIPELINE_STAGE_TRANSFER_BIT,
                   .dst_stage = VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT});
  });
  void* mapped = nullptr;
  if (r == VK_SUCCESS) r = buffer.map(&mapped);
  if (r != VK_SUCCESS) return velk::fail(vk_failure("the Vulkan read-back", r));
  image.width = static_cast<int>(extent.width);
  image.height = static_cast<int>(extent.height);
  // The pixels are copied out before the unmapping, after which the mapped pointer is no longer
  // valid.
  image.rgba.assign(static_cast<const std::uint8_t*>(mapped), static_cast<const std::uint8_t*>(mapped) + size);
  buffer.unmap();
  // The result is RGBA with full opacity. From a BGRA swap chain the bytes 10, 20, 30, 0 become
  // 30, 20, 10, 255; in another format only the alpha changes.
  const bool bgra = swapchain.format == VK_FORMAT_B8G8R8A8_UNORM;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    if (bgra) std::swap(image.rgba[i], image.rgba[i + 2]);
    image.rgba[i + 3] = 255;
  }
  return std::monostate{};
}

// One frame: acquire, draw, submit, read back when asked, present. `stale` is set when the swap
// chain no longer fits the window.
AttemptResult VulkanWindow::draw_frame(WindowContext& context, VulkanTextures& textures, bool& stale) {
  const GpuParts& gpu = device_.gpu();
  const Swapchain& swapchain = device_.swapchain();
  std::uint32_t image_index = 0;
  VkResult r = vkAcquireNextImageKHR(gpu.device, swapchain.handle, UINT64_MAX, acquired_, VK_NULL_HANDLE, &image_index);
  if (r == VK_ERROR_OUT_OF_DATE_KHR) {
    stale = true;
    // run() has already called ImGui::NewFrame(), so the frame must be closed here before the next
    // one can open. No image was acquired, nothing is submitted, and a waiting capture is left for
    // a later frame.
    ImGui::EndFrame();
    return std::monostate{};
  }
  // A suboptimal result still delivers an image and signals acquired_, so the frame has to go on
  // and use both.
  if (r != VK_SUCCESS && r != VK_SUBOPTIMAL_KHR) return velk::fail(vk_failure("vkAcquireNextImageKHR", r));

  ImGui::Render();
  textures.prepare(ImGui::GetDrawData(), command_buffer_);
  begin_one_time_commands(command_buffer_);
  // Recorded ahead of the render pass, because Vulkan forbids copies into images inside one.
  textures.record_uploads(command_buffer_);
  VkClearValue clear{};
  clear.color = {{0.11f, 0.11f, 0.12f, 1.0f}};
  auto pass = vk_struct<VkRenderPassBeginInfo>(VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO);
  pass.renderPass = gpu.render_pass;
  pass.framebuffer = swapchain.framebuffers[image_index];
  pass.renderArea.extent = swapchain.extent;
  pass.clearValueCount = 1;
  pass.pClearValues = &clear;
  vkCmdBeginRenderPass(command_buffer_, &pass, VK_SUBPASS_CONTENTS_INLINE);
  ImGui_ImplVulkan_RenderDrawData(ImGui::GetDrawData(), command_buffer_);
  vkCmdEndRenderPass(command_buffer_);
  vkEndCommandBuffer(command_buffer_);

  // Only the writing of colour waits for the acquired image; earlier stages such as vertex work
  // may start before it is ready.
  const VkPipelineStageFlags wait_stage = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
  auto submit = vk_struct<VkSubmitInfo>(VK_STRUCTURE_TYPE_SUBMIT_INFO);
  submit.waitSemaphoreCount = 1;
  submit.pWaitSemaphores = &acquired_;
  submit.pWaitDstStageMask = &wait_stage;
  submit.commandBufferCount = 1;
  submit.pCommandBuffers = &command_buffer_;
  submit.signalSemaphoreCount = 1;
  submit.pSignalSemaphores = &rendered_;
  // A fence must be unsignalled when it is submitted, and the previous frame left this one
  // signalled.
  vkResetFences(gpu.device, 1, &frame_fence_);
  if (r = vkQueueSubmit(gpu.queue, 1, &submit, frame_fence_); r != VK_SUCCESS) return velk::fail(vk_failure("vkQueueSubmit", r));
  // This wait is what keeps one frame in flight: after it the GPU is done with command_buffer_ and
  // with the textures this frame drew, so the steps below can free the released textures and
  // record again.
  if (r = vkWaitForFences(gpu.device, 1, &frame_fence_, VK_TRUE, UINT64_MAX); r != VK_SUCCESS) {
    return velk::fail(vk_failure("vkWaitForFences", r));
  }
  textures.free_released();

  // The read-back must come before the present, which hands the image to the presentation engine.
  // A failed read-back goes to the receiver of the capture, and the frame is still presented.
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
  present.pSwapchains = &swapchain.handle;
  present.pImageIndices = &image_index;
  r = vkQueuePresentKHR(gpu.queue, &present);
  // Neither result ends the loop: run() rebuilds the swap chain before its next frame.
  if (r == VK_ERROR_OUT_OF_DATE_KHR || r == VK_SUBOPTIMAL_KHR) {
    stale = true;
  } else if (r != VK_SUCCESS) {
    return velk::fail(vk_failure("vkQueuePresentKHR", r));
  }
  // The callback cannot return an error to this function, so what it stored is checked once per
  // frame, here.
  if (toolkit_result != VK_SUCCESS) return velk::fail(vk_failure("the GUI toolkit's Vulkan drawing", toolkit_result));
  return std::monostate{};
}

// ---------------------------------------------------------------------------------------------
// The attempt

AttemptResult VulkanWindow::run(float pixels_per_point, const ClientFactory& create_client) {
  // Declared first and so destroyed last, after both back ends, which keep their state in this
  // context.
  GuiContext gui;
  // With false the back end installs no GLFW callbacks of its own.
  if (!ImGui_ImplGlfw_InitForVulkan(window_, false)) return velk::fail("the GUI toolkit could not use the window");
  // The result is a global, so an error from an earlier window would otherwise fail this one's
  // first frame.
  toolkit_result = VK_SUCCESS;
  const GpuParts& gpu = device_.gpu();
  ImGui_ImplVulkan_InitInfo& info = toolkit_info_;
  info.Instance = device_.instance();
  info.PhysicalDevice = gpu.physical;
  info.Device = gpu.device;
  info.QueueFamily = gpu.family;
  info.Queue = gpu.queue;
  info.DescriptorPool = descriptor_pool_;
  // The back end rotates through ImageCount sets of vertex buffers and requires at least 2: three
  // images give 3, a single one gives 2.
  info.MinImageCount = std::max<std::uint32_t>(static_cast<std::uint32_t>(device_.swapchain().images.size()), 2u);
  info.ImageCount = info.MinImageCount;
  info.MSAASamples = VK_SAMPLE_COUNT_1_BIT;
  info.CheckVkResultFn = check_toolkit_result;
  if (!ImGui_ImplVulkan_Init(&info, gpu.render_pass)) {
    // Backends does not exist yet at this point, so the GLFW side is shut down by hand.
    ImGui_ImplGlfw_Shutdown();
    return velk::fail("the GUI toolkit could not draw with Vulkan");
  }
  toolkit_started_ = true;
  // Runs on each return from here on. It is declared before the context, textures, events and
  // client, so those are destroyed first, while the back ends are still up.
  struct Backends {
    VulkanWindow& owner;
    ~Backends() {
      vkDeviceWaitIdle(owner.device_.gpu().device);
      if (owner.toolkit_started_) ImGui_ImplVulkan_Shutdown();
      owner.toolkit_started_ = false;
      ImGui_ImplGlfw_Shutdown();
    }
  } backends{*this};

  WindowContext context;
  context.apply_pixels_per_point(pixels_per_point);
  VulkanTextures textures(gpu);
  if (AttemptResult started = textures.start(); !started) return started;
  context.set_texture_service(&textures);
  WindowEvents events(window_, context);
  // Created after the texture service is set, so the client finds it in the context from the
  // start. The factory may give null, which the loop allows for.
  std::unique_ptr<WindowClient> client = create_client(context);
  // Fills the atlas that upload_fonts() then sends to the GPU, so the two calls cannot change
  // places.
  build_fonts(client.get(), context.pixels_per_point());
  if (AttemptResult fonts = upload_fonts(); !fonts) return fonts;
  FramePacer pacer;
  bool stale = false;
  while (pacer.next_frame(events, context)) {
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window_, &width, &height);
    // A swap chain cannot have a zero extent, so nothing is rebuilt or drawn until the window has
    // a size again.
    if (width <= 0 || height <= 0) continue;  // minimised
    const VkExtent2D extent = device_.swapchain().extent;
    // The sizes are compared as well as the flag, because a driver need not report a resize
    // through acquire or present.
    if (stale || static_cast<std::uint32_t>(width) != extent.width || static_cast<std::uint32_t>(height) != extent.height) {
      if (AttemptResult again = recreate_swapchain(); !again) return again;
      stale = false;
    }
    // Has to happen between frames: ImGui locks the font atlas from NewFrame() until the frame
    // ends.
    if (apply_pixels_per_point_request(context, client.get())) {
      if (AttemptResult restarted = restart_toolkit(); !restarted) return restarted;
    }
    // Both back ends and the input come before ImGui::NewFrame(), which reads the display size,
    // time and input they have set.
    ImGui_ImplVulkan_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    begin_gui_input(window_, context, client.get(), events);
    ImGui::NewFrame();
    if (client) client->update(context);
    // If this resizes the window, the size comparison at the top of a later turn picks it up and
    // rebuilds the swap chain.
    apply_inner_size_request(window_, context);
    if (AttemptResult drawn = draw_frame(context, textures, stale); !drawn) return drawn;
    context.frame_drawn();
  }
  return std::monostate{};
}

}  // namespace

AttemptResult run_vulkan_window(const WindowSettings& settings, const ClientFactory& create_client) {
  // The locals are destroyed in reverse: the Vulkan objects, then the window their surface belongs
  // to, then the GLFW session.
  auto session = GlfwSession::start();
  if (!session) return velk::fail(session.error());
  glfwDefaultWindowHints();
  // Without this GLFW would create an OpenGL context, and a window with one cannot have a Vulkan
  // surface.
  glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
  const float pixels_per_point = initial_pixels_per_point(settings);
  GlfwWindowPtr window = create_glfw_window(settings, pixels_per_point);
  if (!window) return velk::fail(fmt::format("no window for Vulkan: {}", glfw_error_text()));
  VulkanWindow vulkan(window.get());
  if (AttemptResult started = vulkan.start(); !started) return started;
  return vulkan.run(pixels_per_point, create_client);
}

}  // namespace telmor
