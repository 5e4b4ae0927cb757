// The Vulkan renderer: instance, surface, device and a swap chain of our own (the toolkit's helper
// makes one that cannot be read back), one frame in flight, Dear ImGui's Vulkan back end.
//
// The toolkit's Vulkan back end binds only its font: textures of the window are drawn by a
// pipeline of our own with a clamping sampler, switched to by draw callbacks that are put in
// front of every draw command naming one of them.
//
// Sections: device choice; textures; swap chain; frame; the attempt.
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
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shell/vulkan_shaders.h"
#include "shell/window_glfw.h"

namespace telmor {
namespace {

// A Vulkan description record with its type tag and every other member zero.
template <class T>
T vk_struct(VkStructureType type) {
  // The braces zero every member, so pNext is null and each flag or count that a caller does not
  // set is 0.
  T value{};
  value.sType = type;
  return value;
}

std::string vk_failure(const char* what, VkResult result) { return fmt::format("{} failed (VkResult {})", what, static_cast<int>(result)); }

// The toolkit reports its own Vulkan failures through a callback; the loop checks after each frame.
VkResult toolkit_result = VK_SUCCESS;
void check_toolkit_result(VkResult result) {
  // Keeps the first failure, since later ones are often its consequences. Errors are negative in
  // Vulkan; positive results such as VK_SUBOPTIMAL_KHR are statuses and pass. draw_frame reads the
  // value at the end of each frame, because a callback cannot return a failure itself.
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

// A device together with one queue family that can both draw and present to the surface, so a
// single queue serves for everything.
struct DeviceChoice {
  VkPhysicalDevice device = VK_NULL_HANDLE;
  std::uint32_t family = 0;
};

// Uses Vulkan's two-call pattern: the first call with a null array gives the count, the second
// fills the array. start() enables this extension on the device, and creating a device with an
// extension it lacks would fail.
bool has_swapchain_extension(VkPhysicalDevice device) {
  std::uint32_t count = 0;
  vkEnumerateDeviceExtensionProperties(device, nullptr, &count, nullptr);
  std::vector<VkExtensionProperties> extensions(count);
  vkEnumerateDeviceExtensionProperties(device, nullptr, &count, extensions.data());
  return std::any_of(extensions.begin(), extensions.end(), [](const VkExtensionProperties& e) {
    return std::strcmp(e.extensionName, VK_KHR_SWAPCHAIN_EXTENSION_NAME) == 0;
  });
}

// Looks at every device with the swap chain extension and at least one suitable queue family, and
// keeps the one of lowest rank. With a discrete adapter listed first (rank 1) and an integrated
// one second (rank 0), the second replaces the first. Gives none when no device can draw to the
// surface.
std::optional<DeviceChoice> choose_device(VkInstance instance, VkSurfaceKHR surface) {
  std::uint32_t count = 0;
  vkEnumeratePhysicalDevices(instance, &count, nullptr);
  std::vector<VkPhysicalDevice> devices(count);
  vkEnumeratePhysicalDevices(instance, &count, devices.data());
  std::optional<DeviceChoice> best;
  // Higher than any rank power_rank returns, so the first suitable device is always taken.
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
      // Drawing and presenting have to be possible in the same family, as one queue is used for
      // both; a family with only one of the two is passed over.
      if ((families[family].queueFlags & VK_QUEUE_GRAPHICS_BIT) == 0 || presents != VK_TRUE) continue;
      const int rank = power_rank(properties.deviceType);
      // The strict comparison keeps the device listed first when two have the same rank.
      if (rank < best_rank) {
        best_rank = rank;
        best = DeviceChoice{device, family};
      }
      // The first suitable family is enough: the rank belongs to the device, so its other families
      // could not improve the choice.
      break;
    }
  }
  return best;
}

// ---------------------------------------------------------------------------------------------
// Textures

struct GpuParts {
  // Handles borrowed from VulkanWindow, which destroys them; the textures must be gone before that
  // happens.
  VkPhysicalDevice physical = VK_NULL_HANDLE;
  VkDevice device = VK_NULL_HANDLE;
  VkQueue queue = VK_NULL_HANDLE;
  std::uint32_t family = 0;
  VkRenderPass render_pass = VK_NULL_HANDLE;
};

// Gives the first memory type that the resource allows and that has all the wanted properties. Bit
// i of the mask stands for type i: a mask of binary 1010 allows just types 1 and 3. Extra
// properties on a type do not rule it out.
std::optional<std::uint32_t> find_memory_type(VkPhysicalDevice physical, std::uint32_t bits, VkMemoryPropertyFlags flags) {
  VkPhysicalDeviceMemoryProperties properties;
  vkGetPhysicalDeviceMemoryProperties(physical, &properties);
  for (std::uint32_t i = 0; i < properties.memoryTypeCount; ++i) {
    if ((bits & (1u << i)) != 0 && (properties.memoryTypes[i].propertyFlags & flags) == flags) return i;
  }
  return std::nullopt;
}

// The state a texture draw callback needs while the toolkit records one frame.
struct TextureDrawing {
  VkCommandBuffer commands = VK_NULL_HANDLE;
  VkPipeline pipeline = VK_NULL_HANDLE;
  VkPipelineLayout layout = VK_NULL_HANDLE;
  std::array<float, 4> scale_translate{};
};
// Global because the toolkit hands a draw callback nothing but the draw list and the command.
// prepare() fills it before the draw data is recorded, and bind_texture reads it while that
// recording runs.
TextureDrawing texture_drawing;

// Binds our pipeline and the texture's descriptor set (the callback's data) for the next draw
// command; viewport, scissor and buffers stay as the back end set them.
void bind_texture(const ImDrawList*, const ImDrawCmd* command) {
  const TextureDrawing& d = texture_drawing;
  // prepare() stored the descriptor set itself in this pointer, so nothing has to be looked up or
  // kept alive for the callback.
  const auto set = static_cast<VkDescriptorSet>(command->UserCallbackData);
  vkCmdBindPipeline(d.commands, VK_PIPELINE_BIND_POINT_GRAPHICS, d.pipeline);
  vkCmdBindDescriptorSets(d.commands, VK_PIPELINE_BIND_POINT_GRAPHICS, d.layout, 0, 1, &set, 0, nullptr);
  // Switching to a pipeline with another layout can disturb the push constants, so the projection
  // is pushed again for each bind.
  vkCmdPushConstants(d.commands, d.layout, VK_SHADER_STAGE_VERTEX_BIT, 0, sizeof(d.scale_translate), d.scale_translate.data());
}

// Each texture is an image in device memory with its view and a descriptor set of our layout;
// its id for the toolkit is the descriptor set. Released textures are freed after the frame
// that may still draw them.
class VulkanTextures final : public TextureService {
 public:
  explicit VulkanTextures(const GpuParts& gpu) : gpu_(gpu) {}
  ~VulkanTextures() override;
  VulkanTextures(const VulkanTextures&) = delete;
  VulkanTextures& operator=(const VulkanTextures&) = delete;

  AttemptResult start();
  velk::Result<TextureHandle> upload(std::string_view name, const RgbaView& image) override;
  void release(TextureHandle texture) override;
  // After a frame's fence: the GPU is done with every texture released before it.
  void free_released();
  // After ImGui::Render: a bind in front of every draw command naming one of our textures and
  // a return to the back end's state after it.
  void prepare(ImDrawData* draw_data, VkCommandBuffer commands);

 private:
  struct Texture {
    VkImage image = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    VkImageView view = VK_NULL_HANDLE;
    VkDescriptorSet set = VK_NULL_HANDLE;
    std::string name;
  };
  AttemptResult make_pipeline();
  AttemptResult copy_in(const RgbaView& image, Texture& texture);
  void destroy(Texture& texture);

  GpuParts gpu_;
  VkSampler sampler_ = VK_NULL_HANDLE;
  VkDescriptorSetLayout set_layout_ = VK_NULL_HANDLE;
  VkDescriptorPool pool_ = VK_NULL_HANDLE;
  VkPipelineLayout layout_ = VK_NULL_HANDLE;
  VkPipeline pipeline_ = VK_NULL_HANDLE;
  VkCommandPool command_pool_ = VK_NULL_HANDLE;
  // One command buffer used again for every upload; copy_in waits for the queue, so it is idle
  // when the next upload resets it.
  VkCommandBuffer commands_ = VK_NULL_HANDLE;
  // Textures that may be drawn, keyed by the descriptor set that also serves as their id.
  std::map<VkDescriptorSet, Texture> live_;
  // Textures given back by their users but perhaps still named by the frame being built; they keep
  // their Vulkan objects until free_released().
  std::vector<Texture> released_;
};

// The most textures that can exist at once, counting released ones not yet freed. Each takes one
// set from the pool; beyond that the allocation in upload() may fail.
constexpr std::uint32_t kTextureSets = 512;

// Waits for the device, because nothing may be destroyed while the GPU uses it. The textures go
// before the descriptor pool, since destroy() gives each set back to it. Handles are tested one by
// one, so this also works after a start() that stopped halfway.
VulkanTextures::~VulkanTextures() {
  if (gpu_.device == VK_NULL_HANDLE) return;
  vkDeviceWaitIdle(gpu_.device);
  free_released();
  for (auto& [set, texture] : live_) destroy(texture);
  live_.clear();
  if (pipeline_ != VK_NULL_HANDLE) vkDestroyPipeline(gpu_.device, pipeline_, nullptr);
  if (layout_ != VK_NULL_HANDLE) vkDestroyPipelineLayout(gpu_.device, layout_, nullptr);
  if (pool_ != VK_NULL_HANDLE) vkDestroyDescriptorPool(gpu_.device, pool_, nullptr);
  if (set_layout_ != VK_NULL_HANDLE) vkDestroyDescriptorSetLayout(gpu_.device, set_layout_, nullptr);
  if (sampler_ != VK_NULL_HANDLE) vkDestroySampler(gpu_.device, sampler_, nullptr);
  if (command_pool_ != VK_NULL_HANDLE) vkDestroyCommandPool(gpu_.device, command_pool_, nullptr);
}

// Makes what all textures share: sampler, set layout, descriptor pool, the command buffer for
// uploads and the pipeline. It has to succeed before upload() or prepare() is used. On failure the
// handle concerned is put back to null where it was just being made, and the destructor clears up
// the rest.
AttemptResult VulkanTextures::start() {
  auto sampler_info = vk_struct<VkSamplerCreateInfo>(VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO);
  sampler_info.magFilter = VK_FILTER_LINEAR;
  sampler_info.minFilter = VK_FILTER_LINEAR;
  sampler_info.mipmapMode = VK_SAMPLER_MIPMAP_MODE_NEAREST;
  sampler_info.addressModeU = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
  sampler_info.addressModeV = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
  sampler_info.addressModeW = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
  // Each image has a single mip level, so sampling is held to level 0.
  sampler_info.maxLod = 0.0f;
  if (VkResult r = vkCreateSampler(gpu_.device, &sampler_info, nullptr, &sampler_); r != VK_SUCCESS) {
    sampler_ = VK_NULL_HANDLE;
    return velk::fail(vk_failure("vkCreateSampler", r));
  }
  VkDescriptorSetLayoutBinding binding{};
  binding.binding = 0;
  binding.descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
  binding.descriptorCount = 1;
  binding.stageFlags = VK_SHADER_STAGE_FRAGMENT_BIT;
  auto set_layout_info = vk_struct<VkDescriptorSetLayoutCreateInfo>(VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO);
  set_layout_info.bindingCount = 1;
  set_layout_info.pBindings = &binding;
  if (VkResult r = vkCreateDescriptorSetLayout(gpu_.device, &set_layout_info, nullptr, &set_layout_); r != VK_SUCCESS) {
    set_layout_ = VK_NULL_HANDLE;
    return velk::fail(vk_failure("vkCreateDescriptorSetLayout", r));
  }
  VkDescriptorPoolSize pool_size{VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, kTextureSets};
  auto pool_info = vk_struct<VkDescriptorPoolCreateInfo>(VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO);
  // Lets destroy() return single sets; without this flag a pool can only be reset as a whole,
  // which would invalidate the live textures too.
  pool_info.flags = VK_DESCRIPTOR_POOL_CREATE_FREE_DESCRIPTOR_SET_BIT;
  pool_info.maxSets = kTextureSets;
  pool_info.poolSizeCount = 1;
  pool_info.pPoolSizes = &pool_size;
  if (VkResult r = vkCreateDescriptorPool(gpu_.device, &pool_info, nullptr, &pool_); r != VK_SUCCESS) {
    pool_ = VK_NULL_HANDLE;
    return velk::fail(vk_failure("vkCreateDescriptorPool (textures)", r));
  }
  auto command_pool_info = vk_struct<VkCommandPoolCreateInfo>(VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO);
  command_pool_info.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
  command_pool_info.queueFamilyIndex = gpu_.family;
  if (VkResult r = vkCreateCommandPool(gpu_.device, &command_pool_info, nullptr, &command_pool_); r != VK_SUCCESS) {
    command_pool_ = VK_NULL_HANDLE;
    return velk::fail(vk_failure("vkCreateCommandPool (textures)", r));
  }
  auto buffer_info = vk_struct<VkCommandBufferAllocateInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO);
  buffer_info.commandPool = command_pool_;
  buffer_info.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
  buffer_info.commandBufferCount = 1;
  if (VkResult r = vkAllocateCommandBuffers(gpu_.device, &buffer_info, &commands_); r != VK_SUCCESS) {
    return velk::fail(vk_failure("vkAllocateCommandBuffers (textures)", r));
  }
  return make_pipeline();
}

// The toolkit's pipeline state (vertices, blending, dynamic viewport and scissor) with our layout.
AttemptResult VulkanTextures::make_pipeline() {
  // Four floats, two of scale and two of translation, matching the scale_translate array that
  // bind_texture pushes.
  VkPushConstantRange push{VK_SHADER_STAGE_VERTEX_BIT, 0, sizeof(float) * 4};
  auto layout_info = vk_struct<VkPipelineLayoutCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO);
  layout_info.setLayoutCount = 1;
  layout_info.pSetLayouts = &set_layout_;
  layout_info.pushConstantRangeCount = 1;
  layout_info.pPushConstantRanges = &push;
  if (VkResult r = vkCreatePipelineLayout(gpu_.device, &layout_info, nullptr, &layout_); r != VK_SUCCESS) {
    layout_ = VK_NULL_HANDLE;
    return velk::fail(vk_failure("vkCreatePipelineLayout", r));
  }
  std::array<VkShaderModule, 2> modules{};
  const std::array<std::pair<const std::uint32_t*, std::size_t>, 2> codes{
      {{vulkan_shaders::kVertex, sizeof(vulkan_shaders::kVertex)}, {vulkan_shaders::kFragment, sizeof(vulkan_shaders::kFragment)}}};
  for (std::size_t i = 0; i < modules.size(); ++i) {
    auto module_info = vk_struct<VkShaderModuleCreateInfo>(VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO);
    module_info.pCode = codes[i].first;
    module_info.codeSize = codes[i].second;
    // Unfilled entries of the array are null, so the clean-up loop destroys just the modules made
    // before the failure.
    if (VkResult r = vkCreateShaderModule(gpu_.device, &module_info, nullptr, &modules[i]); r != VK_SUCCESS) {
      for (VkShaderModule made : modules) {
        if (made != VK_NULL_HANDLE) vkDestroyShaderModule(gpu_.device, made, nullptr);
      }
      return velk::fail(vk_failure("vkCreateShaderModule", r));
    }
  }
  std::array<VkPipelineShaderStageCreateInfo, 2> stages{};
  for (std::size_t i = 0; i < stages.size(); ++i) {
    stages[i] = vk_struct<VkPipelineShaderStageCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO);
    stages[i].stage = i == 0 ? VK_SHADER_STAGE_VERTEX_BIT : VK_SHADER_STAGE_FRAGMENT_BIT;
    stages[i].module = modules[i];
    stages[i].pName = "main";
  }
  // The layout follows ImDrawVert, since the back end's own vertex buffer stays bound while this
  // pipeline draws. Offsets come from offsetof, so they follow the struct; the colour is four
  // bytes read as values from 0 to 1.
  VkVertexInputBindingDescription vertex_binding{0, sizeof(ImDrawVert), VK_VERTEX_INPUT_RATE_VERTEX};
  const std::array<VkVertexInputAttributeDescription, 3> attributes{{
      {0, 0, VK_FORMAT_R32G32_SFLOAT, static_cast<std::uint32_t>(offsetof(ImDrawVert, pos))},
      {1, 0, VK_FORMAT_R32G32_SFLOAT, static_cast<std::uint32_t>(offsetof(ImDrawVert, uv))},
      {2, 0, VK_FORMAT_R8G8B8A8_UNORM, static_cast<std::uint32_t>(offsetof(ImDrawVert, col))},
  }};
  auto vertex_info = vk_struct<VkPipelineVertexInputStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO);
  vertex_info.vertexBindingDescriptionCount = 1;
  vertex_info.pVertexBindingDescriptions = &vertex_binding;
  vertex_info.vertexAttributeDescriptionCount = static_cast<std::uint32_t>(attributes.size());
  vertex_info.pVertexAttributeDescriptions = attributes.data();
  auto assembly = vk_struct<VkPipelineInputAssemblyStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO);
  assembly.topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
  auto viewport = vk_struct<VkPipelineViewportStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO);
  // Only the counts are given: the viewport and scissor rectangles are dynamic state, so the
  // pipeline survives a change of window size.
  viewport.viewportCount = 1;
  viewport.scissorCount = 1;
  auto raster = vk_struct<VkPipelineRasterizationStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO);
  raster.polygonMode = VK_POLYGON_MODE_FILL;
  // The toolkit's triangles come in no guaranteed winding, so culling would drop some of them.
  raster.cullMode = VK_CULL_MODE_NONE;
  raster.frontFace = VK_FRONT_FACE_COUNTER_CLOCKWISE;
  raster.lineWidth = 1.0f;
  auto multisample = vk_struct<VkPipelineMultisampleStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO);
  multisample.rasterizationSamples = VK_SAMPLE_COUNT_1_BIT;
  // Straight alpha, as the toolkit blends.
  VkPipelineColorBlendAttachmentState blend{};
  blend.blendEnable = VK_TRUE;
  blend.srcColorBlendFactor = VK_BLEND_FACTOR_SRC_ALPHA;
  blend.dstColorBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
  blend.colorBlendOp = VK_BLEND_OP_ADD;
  blend.srcAlphaBlendFactor = VK_BLEND_FACTOR_ONE;
  blend.dstAlphaBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
  blend.alphaBlendOp = VK_BLEND_OP_ADD;
  blend.colorWriteMask =
      VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT | VK_COLOR_COMPONENT_A_BIT;
  auto blend_info = vk_struct<VkPipelineColorBlendStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO);
  blend_info.attachmentCount = 1;
  blend_info.pAttachments = &blend;
  // All zero, which means no depth and no stencil test: draw order alone decides what is on top.
  auto depth = vk_struct<VkPipelineDepthStencilStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO);
  const std::array<VkDynamicState, 2> dynamic_states{VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR};
  auto dynamic = vk_struct<VkPipelineDynamicStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO);
  dynamic.dynamicStateCount = static_cast<std::uint32_t>(dynamic_states.size());
  dynamic.pDynamicStates = dynamic_states.data();
  auto info = vk_struct<VkGraphicsPipelineCreateInfo>(VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO);
  info.stageCount = static_cast<std::uint32_t>(stages.size());
  info.pStages = stages.data();
  info.pVertexInputState = &vertex_info;
  info.pInputAssemblyState = &assembly;
  info.pViewportState = &viewport;
  info.pRasterizationState = &raster;
  info.pMultisampleState = &multisample;
  info.pDepthStencilState = &depth;
  info.pColorBlendState = &blend_info;
  info.pDynamicState = &dynamic;
  info.layout = layout_;
  // The pipeline is tied to this render pass. The swap chain can be made anew without it, because
  // the render pass and its format stay the same.
  info.renderPass = gpu_.render_pass;
  info.subpass = 0;
  const VkResult r = vkCreateGraphicsPipelines(gpu_.device, VK_NULL_HANDLE, 1, &info, nullptr, &pipeline_);
  // The modules are needed only while the pipeline is created, so they go whether or not that
  // succeeded.
  for (VkShaderModule made : modules) vkDestroyShaderModule(gpu_.device, made, nullptr);
  if (r != VK_SUCCESS) {
    pipeline_ = VK_NULL_HANDLE;
    return velk::fail(vk_failure("vkCreateGraphicsPipelines (textures)", r));
  }
  return std::monostate{};
}

// Takes a texture in any state of completion, which is why upload() can use it after a failure at
// any step. The view goes before its image and the image before its memory. The reset at the end
// leaves null handles, so a second call would do nothing.
void VulkanTextures::destroy(Texture& texture) {
  if (texture.set != VK_NULL_HANDLE) vkFreeDescriptorSets(gpu_.device, pool_, 1, &texture.set);
  if (texture.view != VK_NULL_HANDLE) vkDestroyImageView(gpu_.device, texture.view, nullptr);
  if (texture.image != VK_NULL_HANDLE) vkDestroyImage(gpu_.device, texture.image, nullptr);
  if (texture.memory != VK_NULL_HANDLE) vkFreeMemory(gpu_.device, texture.memory, nullptr);
  texture = Texture{};
}

// Builds image, memory, view and descriptor set, then copies the pixels in and files the texture
// under its set. The texture enters live_ only when every step has succeeded. The call blocks
// until the copy is done, so the texture can be drawn in the same frame.
velk::Result<TextureHandle> VulkanTextures::upload(std::string_view name, const RgbaView& image) {
  VkPhysicalDeviceProperties properties;
  vkGetPhysicalDeviceProperties(gpu_.physical, &properties);
  // Asking for an image beyond the device's limit is not allowed, so the size is tested first and
  // the message can name the limit.
  if (image.width > properties.limits.maxImageDimension2D || image.height > properties.limits.maxImageDimension2D) {
    return velk::fail(fmt::format("texture {} is {}x{}, larger than {} pixels", name, image.width, image.height,
                                  properties.limits.maxImageDimension2D));
  }
  Texture texture;
  texture.name = std::string(name);
  auto image_info = vk_struct<VkImageCreateInfo>(VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO);
  image_info.imageType = VK_IMAGE_TYPE_2D;
  image_info.format = VK_FORMAT_R8G8B8A8_UNORM;
  image_info.extent = {image.width, image.height, 1};
  image_info.mipLevels = 1;
  image_info.arrayLayers = 1;
  image_info.samples = VK_SAMPLE_COUNT_1_BIT;
  image_info.tiling = VK_IMAGE_TILING_OPTIMAL;
  image_info.usage = VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
  image_info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
  image_info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
  // Every failure from here on goes through this: it frees what was made so far and puts the
  // texture's name in front of the reason.
  const auto failed = [&](std::string text) {
    destroy(texture);
    return velk::Result<TextureHandle>(velk::fail(fmt::format("texture {}: {}", name, text)));
  };
  if (VkResult r = vkCreateImage(gpu_.device, &image_info, nullptr, &texture.image); r != VK_SUCCESS) {
    texture.image = VK_NULL_HANDLE;
    return failed(vk_failure("vkCreateImage", r));
  }
  VkMemoryRequirements needs;
  vkGetImageMemoryRequirements(gpu_.device, texture.image, &needs);
  const auto type = find_memory_type(gpu_.physical, needs.memoryTypeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
  auto allocate = vk_struct<VkMemoryAllocateInfo>(VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO);
  allocate.allocationSize = needs.size;
  allocate.memoryTypeIndex = type.value_or(0);
  // The 0 filled in above for a missing type is never used, because this returns before the
  // allocation.
  if (!type) return failed("no device memory for it");
  if (VkResult r = vkAllocateMemory(gpu_.device, &allocate, nullptr, &texture.memory); r != VK_SUCCESS) {
    texture.memory = VK_NULL_HANDLE;
    return failed(vk_failure("vkAllocateMemory", r));
  }
  vkBindImageMemory(gpu_.device, texture.image, texture.memory, 0);
  auto view_info = vk_struct<VkImageViewCreateInfo>(VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO);
  view_info.image = texture.image;
  view_info.viewType = VK_IMAGE_VIEW_TYPE_2D;
  view_info.format = VK_FORMAT_R8G8B8A8_UNORM;
  view_info.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
  if (VkResult r = vkCreateImageView(gpu_.device, &view_info, nullptr, &texture.view); r != VK_SUCCESS) {
    texture.view = VK_NULL_HANDLE;
    return failed(vk_failure("vkCreateImageView", r));
  }
  auto set_info = vk_struct<VkDescriptorSetAllocateInfo>(VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO);
  set_info.descriptorPool = pool_;
  set_info.descriptorSetCount = 1;
  set_info.pSetLayouts = &set_layout_;
  if (VkResult r = vkAllocateDescriptorSets(gpu_.device, &set_info, &texture.set); r != VK_SUCCESS) {
    texture.set = VK_NULL_HANDLE;
    return failed(vk_failure("vkAllocateDescriptorSets", r));
  }
  // Names the layout the image will have when it is drawn, not the one it has now; copy_in brings
  // it there before any draw uses the set.
  VkDescriptorImageInfo descriptor{sampler_, texture.view, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
  auto write = vk_struct<VkWriteDescriptorSet>(VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET);
  write.dstSet = texture.set;
  write.descriptorCount = 1;
  write.descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
  write.pImageInfo = &descriptor;
  vkUpdateDescriptorSets(gpu_.device, 1, &write, 0, nullptr);
  if (AttemptResult copied = copy_in(image, texture); !copied) return failed(copied.error());
  // The handle is copied out first, because the texture is moved from in the next statement.
  const VkDescriptorSet set = texture.set;
  live_.emplace(set, std::move(texture));
  return TextureHandle{reinterpret_cast<std::uint64_t>(set)};
}

// Through a host-visible staging buffer; waits for the copy, so the buffer goes at once.
AttemptResult VulkanTextures::copy_in(const RgbaView& image, Texture& texture) {
  auto buffer_info = vk_struct<VkBufferCreateInfo>(VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO);
  // The buffer has exactly the size of the pixel data. The copy below reads tightly packed rows,
  // so the view must hold width times height times 4 bytes: 256 by 128 needs 131072.
  buffer_info.size = image.rgba.size();
  buffer_info.usage = VK_BUFFER_USAGE_TRANSFER_SRC_BIT;
  buffer_info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
  VkBuffer buffer = VK_NULL_HANDLE;
  if (VkResult r = vkCreateBuffer(gpu_.device, &buffer_info, nullptr, &buffer); r != VK_SUCCESS) {
    return velk::fail(vk_failure("vkCreateBuffer (upload)", r));
  }
  VkDeviceMemory memory = VK_NULL_HANDLE;
  // Serves both the failure path and the normal end; memory is still null when its allocation did
  // not happen or failed.
  const auto release = [&] {
    if (memory != VK_NULL_HANDLE) vkFreeMemory(gpu_.device, memory, nullptr);
    vkDestroyBuffer(gpu_.device, buffer, nullptr);
  };
  VkMemoryRequirements needs;
  vkGetBufferMemoryRequirements(gpu_.device, buffer, &needs);
  // Host-coherent memory makes the memcpy visible to the device without an explicit flush.
  const auto type = find_memory_type(gpu_.physical, needs.memoryTypeBits,
                                     VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
  auto allocate = vk_struct<VkMemoryAllocateInfo>(VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO);
  allocate.allocationSize = needs.size;
  allocate.memoryTypeIndex = type.value_or(0);
  void* mapped = nullptr;
  if (!type || vkAllocateMemory(gpu_.device, &allocate, nullptr, &memory) != VK_SUCCESS ||
      vkBindBufferMemory(gpu_.device, buffer, memory, 0) != VK_SUCCESS ||
      vkMapMemory(gpu_.device, memory, 0, image.rgba.size(), 0, &mapped) != VK_SUCCESS) {
    release();
    return velk::fail("no host-visible Vulkan memory for the upload");
  }
  std::memcpy(mapped, image.rgba.data(), image.rgba.size());
  vkUnmapMemory(gpu_.device, memory);

  auto begin = vk_struct<VkCommandBufferBeginInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO);
  begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
  vkResetCommandBuffer(commands_, 0);
  vkBeginCommandBuffer(commands_, &begin);
  auto barrier = vk_struct<VkImageMemoryBarrier>(VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER);
  barrier.dstAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
  // The old contents of the image do not matter, so it can go straight from undefined to the
  // layout a copy writes to.
  barrier.oldLayout = VK_IMAGE_LAYOUT_UNDEFINED;
  barrier.newLayout = VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL;
  barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
  barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
  barrier.image = texture.image;
  barrier.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
  vkCmdPipelineBarrier(commands_, VK_PIPELINE_STAGE_HOST_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 0, nullptr, 0, nullptr, 1,
                       &barrier);
  VkBufferImageCopy region{};
  region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
  region.imageExtent = {image.width, image.height, 1};
  vkCmdCopyBufferToImage(commands_, buffer, texture.image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);
  // The same barrier record is used again for the second change: the copy's writes must be
  // finished and visible before a fragment shader samples the image.
  barrier.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
  barrier.dstAccessMask = VK_ACCESS_SHADER_READ_BIT;
  barrier.oldLayout = VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL;
  barrier.newLayout = VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
  vkCmdPipelineBarrier(commands_, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT, 0, 0, nullptr, 0,
                       nullptr, 1, &barrier);
  vkEndCommandBuffer(commands_);
  auto submit = vk_struct<VkSubmitInfo>(VK_STRUCTURE_TYPE_SUBMIT_INFO);
  submit.commandBufferCount = 1;
  submit.pCommandBuffers = &commands_;
  VkResult r = vkQueueSubmit(gpu_.queue, 1, &submit, VK_NULL_HANDLE);
  // Waiting for the queue is what allows the staging buffer to be freed on the next line and the
  // command buffer to be recorded again later.
  if (r == VK_SUCCESS) r = vkQueueWaitIdle(gpu_.queue);
  release();
  if (r != VK_SUCCESS) return velk::fail(vk_failure("the texture upload", r));
  return std::monostate{};
}

// Moves the texture to the waiting list instead of destroying it, as the draw lists of the current
// frame may already name it. An id that is not live, such as one released before, is ignored.
void VulkanTextures::release(TextureHandle handle) {
  const auto found = live_.find(reinterpret_cast<VkDescriptorSet>(handle.id));
  if (found == live_.end()) return;
  released_.push_back(std::move(found->second));
  live_.erase(found);
}

// draw_frame calls this right after waiting for the frame's fence. A frame given up before that
// point leaves the list as it is, for a later frame or the destructor.
void VulkanTextures::free_released() {
  for (Texture& texture : released_) destroy(texture);
  released_.clear();
}

// Works on the finished draw data and must run before the back end records it, since it rewrites
// the command lists in place and sets the state that bind_texture reads. Commands for textures not
// made here, such as the font, pass through unchanged.
void VulkanTextures::prepare(ImDrawData* draw_data, VkCommandBuffer commands) {
  texture_drawing.commands = commands;
  texture_drawing.pipeline = pipeline_;
  texture_drawing.layout = layout_;
  // The back end's projection: points of the display to clip space.
  const float scale_x = 2.0f / draw_data->DisplaySize.x;
  const float scale_y = 2.0f / draw_data->DisplaySize.y;
  // For a display 800 wide at position 0 the scale is 0.0025 and the translation -1, so x = 0
  // lands at -1 and x = 800 at 1. With the display at position 100 the translation becomes -1.25,
  // and x = 100 lands at -1 again.
  texture_drawing.scale_translate = {scale_x, scale_y, -1.0f - draw_data->DisplayPos.x * scale_x,
                                     -1.0f - draw_data->DisplayPos.y * scale_y};
  if (live_.empty() && released_.empty()) return;
  for (int n = 0; n < draw_data->CmdListsCount; ++n) {
    ImVector<ImDrawCmd>& list = draw_data->CmdLists[n]->CmdBuffer;
    ImVector<ImDrawCmd> prepared;
    bool changed = false;
    for (const ImDrawCmd& command : list) {
      const auto set = static_cast<VkDescriptorSet>(command.TextureId);
      // Released textures count as well: one drawn and then released within the same update still
      // has to be bound for this frame.
      const bool ours = live_.contains(set) || std::any_of(released_.begin(), released_.end(),
                                                           [&](const Texture& texture) { return texture.set == set; });
      if (command.UserCallback != nullptr || !ours) {
        prepared.push_back(command);
        continue;
      }
      // One command becomes three. A list of font, picture, font turns into font, bind, picture,
      // reset, font. The copy keeps the other fields but has no elements, as the back end calls
      // its callback instead of drawing it.
      ImDrawCmd bind = command;
      bind.ElemCount = 0;
      bind.UserCallback = bind_texture;
      bind.UserCallbackData = set;
      prepared.push_back(bind);
      prepared.push_back(command);
      ImDrawCmd back = bind;
      // A special value the back end recognises: it sets up its own pipeline and state again, so
      // that the font commands that follow are drawn as usual.
      back.UserCallback = ImDrawCallback_ResetRenderState;
      back.UserCallbackData = nullptr;
      prepared.push_back(back);
      changed = true;
    }
    // A list without any of our textures stays as it was, and the rebuilt copy is dropped.
    if (changed) list.swap(prepared);
  }
}

// ---------------------------------------------------------------------------------------------
// Swap chain

struct Swapchain {
  VkSwapchainKHR handle = VK_NULL_HANDLE;
  VkFormat format = VK_FORMAT_UNDEFINED;
  VkExtent2D extent{};
  // Owned by the swap chain, so these are only forgotten, never destroyed; the views and
  // framebuffers are ours and share the images' indices.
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
  // The outer loop runs over the wanted formats, so BGRA wins over RGBA whatever order the surface
  // lists them in.
  for (VkFormat wanted : {VK_FORMAT_B8G8R8A8_UNORM, VK_FORMAT_R8G8B8A8_UNORM}) {
    for (const VkSurfaceFormatKHR& format : formats) {
      if (format.format == wanted && format.colorSpace == VK_COLOR_SPACE_SRGB_NONLINEAR_KHR) return format;
    }
  }
  // With neither on offer the surface's first format is taken; an empty list falls back to BGRA.
  return formats.empty() ? VkSurfaceFormatKHR{VK_FORMAT_B8G8R8A8_UNORM, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR} : formats.front();
}

// Owns the Vulkan objects behind one window and draws its frames. start() must succeed before
// run(); run() then loops over draw_frame and makes the swap chain anew whenever it no longer
// fits. The command buffer, the semaphores and the fence exist once and are shared by all frames,
// which works because each frame is waited for before the next begins. The GLFW window is borrowed
// and has to outlive this object.
class VulkanWindow {
 public:
  explicit VulkanWindow(GLFWwindow* window) : window_(window) {}
  ~VulkanWindow();
  VulkanWindow(const VulkanWindow&) = delete;
  VulkanWindow& operator=(const VulkanWindow&) = delete;

  AttemptResult start();
  AttemptResult run(float pixels_per_point, const ClientFactory& create_client);

 private:
  AttemptResult create_swapchain();
  void destroy_swapchain_parts();
  AttemptResult recreate_swapchain();
  AttemptResult upload_fonts();
  AttemptResult restart_toolkit();
  AttemptResult draw_frame(WindowContext& context, VulkanTextures& textures, bool& stale);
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
  // Shared by drawing, font upload and read-back; each of them waits for the GPU before another
  // records into it.
  VkCommandBuffer command_buffer_ = VK_NULL_HANDLE;
  // Signalled when the acquired image is ready to be drawn on; the submit waits for it.
  VkSemaphore acquired_ = VK_NULL_HANDLE;
  // Signalled when drawing has ended; the present waits for it.
  VkSemaphore rendered_ = VK_NULL_HANDLE;
  VkFence frame_fence_ = VK_NULL_HANDLE;
  VkSurfaceFormatKHR surface_format_{};
  Swapchain swapchain_;
  // Kept as a member because restart_toolkit passes the same values to the toolkit again.
  ImGui_ImplVulkan_InitInfo toolkit_info_{};
  // True while the toolkit's Vulkan back end is running, so that it is shut down exactly once,
  // whichever of run(), restart_toolkit or the destructor gets there.
  bool toolkit_started_ = false;
};

// Takes things down in the reverse order of their making, once the device is idle: everything made
// from the device before the device, then the surface, then the instance. Null handles are
// skipped, so this also clears up after a start() that failed partway.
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
  return find_memory_type(physical_, bits, flags);
}

// Builds the chain of objects in the order they depend on each other: instance, surface, device,
// render pass, pools, signals, swap chain. The surface has to come before the device, because a
// device is chosen by whether it can present to it.
AttemptResult VulkanWindow::start() {
  if (glfwVulkanSupported() != GLFW_TRUE) return velk::fail(fmt::format("no Vulkan loader or driver: {}", glfw_error_text()));
  std::uint32_t extension_count = 0;
  const char** extensions = glfwGetRequiredInstanceExtensions(&extension_count);
  // GLFW names the instance extensions that this window system's surfaces need; the array belongs
  // to GLFW and is not freed here.
  if (extensions == nullptr) return velk::fail(fmt::format("no Vulkan surface for this window system: {}", glfw_error_text()));

  auto application = vk_struct<VkApplicationInfo>(VK_STRUCTURE_TYPE_APPLICATION_INFO);
  application.pApplicationName = "telmor-corvel";
  application.apiVersion = VK_API_VERSION_1_0;
  auto instance_info = vk_struct<VkInstanceCreateInfo>(VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO);
  instance_info.pApplicationInfo = &application;
  instance_info.enabledExtensionCount = extension_count;
  instance_info.ppEnabledExtensionNames = extensions;
  if (VkResult r = vkCreateInstance(&instance_info, nullptr, &instance_); r != VK_SUCCESS) {
    // After a failed call the handle is put back to null, so the destructor does not try to
    // destroy it. The steps below do the same.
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

  // Vulkan demands a priority for each queue; with a single queue its value makes no difference.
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

  // Chosen once, before the render pass, which is tied to this format. Every later swap chain uses
  // the same one, so the render pass and the pipelines stay valid.
  surface_format_ = choose_format(physical_, surface_);
  VkAttachmentDescription attachment{};
  attachment.format = surface_format_.format;
  attachment.samples = VK_SAMPLE_COUNT_1_BIT;
  attachment.loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR;
  attachment.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
  attachment.stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
  attachment.stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
  // The previous contents are not needed, since the pass clears the image anyway. The pass leaves
  // it ready for presenting, and read_back relies on finding it in that layout.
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
  // The submit waits for the acquired image at this same stage. Without the dependency, the layout
  // change at the start of the pass could run before the image is available.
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

  // The toolkit's own font set; reset whenever the toolkit restarts for new fonts.
  VkDescriptorPoolSize pool_size{VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 4};
  auto pool_info = vk_struct<VkDescriptorPoolCreateInfo>(VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO);
  pool_info.flags = VK_DESCRIPTOR_POOL_CREATE_FREE_DESCRIPTOR_SET_BIT;
  pool_info.maxSets = 4;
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
  // The fence starts unsignalled. That is right here, because a frame waits for it only after its
  // own submit, never before.
  auto semaphore_info = vk_struct<VkSemaphoreCreateInfo>(VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO);
  auto fence_info = vk_struct<VkFenceCreateInfo>(VK_STRUCTURE_TYPE_FENCE_CREATE_INFO);
  if (vkCreateSemaphore(device_, &semaphore_info, nullptr, &acquired_) != VK_SUCCESS ||
      vkCreateSemaphore(device_, &semaphore_info, nullptr, &rendered_) != VK_SUCCESS ||
      vkCreateFence(device_, &fence_info, nullptr, &frame_fence_) != VK_SUCCESS) {
    return velk::fail("Vulkan could not make its frame signals");
  }
  return create_swapchain();
}

// Makes the swap chain with one view and one framebuffer per image. The old views and framebuffers
// must be gone and the device idle, which recreate_swapchain sees to. On a failure partway, the
// views and framebuffers already made are in the lists and are destroyed with them.
AttemptResult VulkanWindow::create_swapchain() {
  VkSurfaceCapabilitiesKHR caps;
  if (VkResult r = vkGetPhysicalDeviceSurfaceCapabilitiesKHR(physical_, surface_, &caps); r != VK_SUCCESS) {
    return velk::fail(vk_failure("vkGetPhysicalDeviceSurfaceCapabilitiesKHR", r));
  }
  // Reading an image back copies out of it, and that is permitted only when the swap chain was
  // made with this usage.
  if ((caps.supportedUsageFlags & VK_IMAGE_USAGE_TRANSFER_SRC_BIT) == 0) {
    return velk::fail("the Vulkan surface cannot be read back");
  }
  VkExtent2D extent = caps.currentExtent;
  // This special value means that the surface takes its size from the swap chain. The window's
  // size in pixels is then used, at least 1 and within the surface's limits.
  if (extent.width == 0xFFFFFFFFu) {
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window_, &width, &height);
    extent.width = std::clamp(static_cast<std::uint32_t>(std::max(width, 1)), caps.minImageExtent.width, caps.maxImageExtent.width);
    extent.height =
        std::clamp(static_cast<std::uint32_t>(std::max(height, 1)), caps.minImageExtent.height, caps.maxImageExtent.height);
  }
  // One image more than the minimum, so that acquiring seldom has to wait for the display. A
  // minimum of 2 gives 3; a maximum of 2 brings that back to 2, and a maximum of 0 means there is
  // no limit.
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
  // Opaque when the surface offers it. Otherwise x & -x picks the lowest mode offered: binary 0110
  // gives 0010, one single bit, as the field requires.
  info.compositeAlpha = (caps.supportedCompositeAlpha & VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR) != 0
                            ? VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR
                            : static_cast<VkCompositeAlphaFlagBitsKHR>(caps.supportedCompositeAlpha & -caps.supportedCompositeAlpha);
  info.presentMode = VK_PRESENT_MODE_FIFO_KHR;  // vertical sync, always supported
  info.clipped = VK_TRUE;
  // Passing the old chain lets the driver take over its resources; it is null the first time.
  info.oldSwapchain = swapchain_.handle;
  VkSwapchainKHR handle = VK_NULL_HANDLE;
  VkResult r = vkCreateSwapchainKHR(device_, &info, nullptr, &handle);
  // The old chain is retired by the call above even when that call fails, so it is destroyed in
  // either case and its handle cleared before the result is looked at.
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
    // Stored at once, before the framebuffer is made, so that a failure in the next step does not
    // leak the view.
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
  // The toolkit accepts no count below 2. On the first call, from start(), it is not running yet
  // and gets its count in run().
  if (toolkit_started_) ImGui_ImplVulkan_SetMinImageCount(std::max(image_count, 2u));
  return std::monostate{};
}

// Framebuffers go before the views they refer to. The chain's handle is kept, because
// create_swapchain passes it on as the old chain and destroys it afterwards.
void VulkanWindow::destroy_swapchain_parts() {
  if (device_ == VK_NULL_HANDLE) return;
  for (VkFramebuffer framebuffer : swapchain_.framebuffers) vkDestroyFramebuffer(device_, framebuffer, nullptr);
  for (VkImageView view : swapchain_.views) vkDestroyImageView(device_, view, nullptr);
  swapchain_.framebuffers.clear();
  swapchain_.views.clear();
  swapchain_.images.clear();
}

// Waits first, as the last frame may still be on its way to the screen when the window has changed
// size.
AttemptResult VulkanWindow::recreate_swapchain() {
  vkDeviceWaitIdle(device_);
  destroy_swapchain_parts();
  return create_swapchain();
}

// Has the toolkit record the copy of its font atlas, and runs it at once. The toolkit must be
// started and the atlas built, and no frame may be in recording, since the frame's command buffer
// is used.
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
  // The toolkit's upload buffer can be freed only after the GPU has finished copying from it.
  vkDeviceWaitIdle(device_);
  ImGui_ImplVulkan_DestroyFontUploadObjects();
  return std::monostate{};
}

// The 1.86 back end cannot replace its font texture: it starts again with the new atlas.
AttemptResult VulkanWindow::restart_toolkit() {
  vkDeviceWaitIdle(device_);
  ImGui_ImplVulkan_Shutdown();
  // Cleared before the new start is tried, so that if it fails the back end is not shut down a
  // second time.
  toolkit_started_ = false;
  // Empties the toolkit's small pool, so repeated restarts do not use it up. Our own textures have
  // a separate pool and keep their sets.
  vkResetDescriptorPool(device_, descriptor_pool_, 0);
  if (!ImGui_ImplVulkan_Init(&toolkit_info_, render_pass_)) return velk::fail("the GUI toolkit could not draw with Vulkan");
  toolkit_started_ = true;
  return upload_fonts();
}

// ---------------------------------------------------------------------------------------------
// Frame

// Copies a presented-layout swap chain image out through a host-visible buffer.
AttemptResult VulkanWindow::read_back(std::uint32_t image_index, FrameImage& image) {
  const VkExtent2D extent = swapchain_.extent;
  // Four bytes per pixel, multiplied in 64 bits: 800 by 600 gives 1920000.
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
  // The frame that used this buffer has ended, because draw_frame waited for its fence, so it can
  // be recorded again.
  vkResetCommandBuffer(command_buffer_, 0);
  vkBeginCommandBuffer(command_buffer_, &begin);
  auto barrier = vk_struct<VkImageMemoryBarrier>(VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER);
  barrier.srcAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
  barrier.dstAccessMask = VK_ACCESS_TRANSFER_READ_BIT;
  // The layout in which the render pass left the image. The barrier also makes the drawn colours
  // visible to the copy.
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
  // Back to the presenting layout, since draw_frame still hands this very image to the screen
  // afterwards.
  barrier.oldLayout = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
  barrier.newLayout = VK_IMAGE_LAYOUT_PRESENT_SRC_KHR;
  vkCmdPipelineBarrier(command_buffer_, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT, 0, 0, nullptr, 0,
                       nullptr, 1, &barrier);
  vkEndCommandBuffer(command_buffer_);
  auto submit = vk_struct<VkSubmitInfo>(VK_STRUCTURE_TYPE_SUBMIT_INFO);
  submit.commandBufferCount = 1;
  submit.pCommandBuffers = &command_buffer_;
  VkResult r = vkQueueSubmit(queue_, 1, &submit, VK_NULL_HANDLE);
  // The buffer is mapped only once the copy is done; reading earlier would give incomplete pixels.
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
  // The picture is wanted as RGBA, so in a BGRA chain the first and third byte of each pixel
  // change places: 10, 20, 30 becomes 30, 20, 10. Alpha is set to opaque in either case.
  const bool bgra = swapchain_.format == VK_FORMAT_B8G8R8A8_UNORM;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    if (bgra) std::swap(image.rgba[i], image.rgba[i + 2]);
    image.rgba[i + 3] = 255;
  }
  return std::monostate{};
}

// One frame: acquire, draw, submit, read back when asked, present. `stale` is set when the swap
// chain no longer fits the window.
AttemptResult VulkanWindow::draw_frame(WindowContext& context, VulkanTextures& textures, bool& stale) {
  // The caller has begun a GUI frame, and each path that lets the loop go on has to end it: by
  // Render, or by EndFrame when no image could be had.
  std::uint32_t image_index = 0;
  VkResult r = vkAcquireNextImageKHR(device_, swapchain_.handle, UINT64_MAX, acquired_, VK_NULL_HANDLE, &image_index);
  // Nothing was acquired, so nothing is drawn or presented. A waiting capture is not taken here
  // and stays for a later frame, and the loop makes a new chain before that one.
  if (r == VK_ERROR_OUT_OF_DATE_KHR) {
    stale = true;
    ImGui::EndFrame();
    return std::monostate{};
  }
  // Suboptimal still delivers an image and signals the semaphore, so the frame goes on with it.
  if (r != VK_SUCCESS && r != VK_SUBOPTIMAL_KHR) return velk::fail(vk_failure("vkAcquireNextImageKHR", r));

  ImGui::Render();
  // Has to stand between Render, which completes the draw lists, and the recording below, which
  // walks through them and runs the callbacks added here.
  textures.prepare(ImGui::GetDrawData(), command_buffer_);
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

  // Only the writing of colours waits for the acquired image; earlier stages may begin before it
  // is ready.
  const VkPipelineStageFlags wait_stage = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
  auto submit = vk_struct<VkSubmitInfo>(VK_STRUCTURE_TYPE_SUBMIT_INFO);
  submit.waitSemaphoreCount = 1;
  submit.pWaitSemaphores = &acquired_;
  submit.pWaitDstStageMask = &wait_stage;
  submit.commandBufferCount = 1;
  submit.pCommandBuffers = &command_buffer_;
  submit.signalSemaphoreCount = 1;
  submit.pSignalSemaphores = &rendered_;
  // Reset directly before the submit that signals it again; waiting on a reset fence with no
  // submit behind it would never end.
  vkResetFences(device_, 1, &frame_fence_);
  if (r = vkQueueSubmit(queue_, 1, &submit, frame_fence_); r != VK_SUCCESS) return velk::fail(vk_failure("vkQueueSubmit", r));
  // Waiting here keeps a single frame in flight. It makes the command buffer free for the next
  // use, and the textures released so far are no longer read.
  if (r = vkWaitForFences(device_, 1, &frame_fence_, VK_TRUE, UINT64_MAX); r != VK_SUCCESS) {
    return velk::fail(vk_failure("vkWaitForFences", r));
  }
  textures.free_released();

  // Read between drawing and presenting: after the present, the image belongs to the display again
  // and may not be touched. The callback gets either the picture or the reason for its absence,
  // and a failed read-back does not end the loop.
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
  // The window's surface has changed. This frame is finished all the same, and the chain is
  // replaced before the next one.
  if (r == VK_ERROR_OUT_OF_DATE_KHR || r == VK_SUBOPTIMAL_KHR) {
    stale = true;
  } else if (r != VK_SUCCESS) {
    return velk::fail(vk_failure("vkQueuePresentKHR", r));
  }
  // Failures that the toolkit reported through its callback, during this frame or an earlier font
  // upload, end the attempt here.
  if (toolkit_result != VK_SUCCESS) return velk::fail(vk_failure("the GUI toolkit's Vulkan drawing", toolkit_result));
  return std::monostate{};
}

// ---------------------------------------------------------------------------------------------
// The attempt

AttemptResult VulkanWindow::run(float pixels_per_point, const ClientFactory& create_client) {
  GuiContext gui;
  // The second argument keeps the toolkit from installing its own window callbacks; input reaches
  // it through the events object and begin_gui_input instead.
  if (!ImGui_ImplGlfw_InitForVulkan(window_, false)) return velk::fail("the GUI toolkit could not use the window");
  // The variable is global, so a failure left over from an earlier attempt would otherwise end
  // this one at its first frame.
  toolkit_result = VK_SUCCESS;
  ImGui_ImplVulkan_InitInfo& info = toolkit_info_;
  info.Instance = instance_;
  info.PhysicalDevice = physical_;
  info.Device = device_;
  info.QueueFamily = family_;
  info.Queue = queue_;
  info.DescriptorPool = descriptor_pool_;
  // Follows the number of images the chain really has, and at least 2, which the toolkit requires.
  info.MinImageCount = std::max<std::uint32_t>(static_cast<std::uint32_t>(swapchain_.images.size()), 2u);
  info.ImageCount = info.MinImageCount;
  info.MSAASamples = VK_SAMPLE_COUNT_1_BIT;
  info.CheckVkResultFn = check_toolkit_result;
  if (!ImGui_ImplVulkan_Init(&info, render_pass_)) {
    // Only the window half has started and the guard below does not exist yet, so it is shut down
    // here.
    ImGui_ImplGlfw_Shutdown();
    return velk::fail("the GUI toolkit could not draw with Vulkan");
  }
  toolkit_started_ = true;
  struct Backends {
    VulkanWindow& owner;
    ~Backends() {
      vkDeviceWaitIdle(owner.device_);
      if (owner.toolkit_started_) ImGui_ImplVulkan_Shutdown();
      // Tells the destructor of VulkanWindow, which runs after the GUI context is gone, that the
      // toolkit is already down.
      owner.toolkit_started_ = false;
      ImGui_ImplGlfw_Shutdown();
    }
  } backends{*this};

  WindowContext context;
  context.apply_pixels_per_point(pixels_per_point);
  // Declared after the back ends and before the client, so the client is destroyed first, then the
  // textures, and both while the device and the toolkit still exist.
  VulkanTextures textures(GpuParts{physical_, device_, queue_, family_, render_pass_});
  if (AttemptResult started = textures.start(); !started) return started;
  // Set before the client is created, so that the client can already upload textures while it is
  // being made.
  context.set_texture_service(&textures);
  WindowEvents events(window_, context);
  std::unique_ptr<WindowClient> client = create_client(context);
  // The client takes part in building the fonts, so it has to exist by now; the finished atlas is
  // then uploaded before the first frame draws text.
  build_fonts(client.get(), context.pixels_per_point());
  if (AttemptResult fonts = upload_fonts(); !fonts) return fonts;
  FramePacer pacer;
  bool stale = false;
  while (pacer.next_frame(events, context)) {
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window_, &width, &height);
    // An image of size zero cannot be made, so a minimised window is left alone until it has a
    // size again.
    if (width <= 0 || height <= 0) continue;  // minimised
    // Not every system reports an outdated chain, so the sizes are compared as well. Both checks
    // come before the GUI frame begins, while nothing is being recorded.
    if (stale || static_cast<std::uint32_t>(width) != swapchain_.extent.width ||
        static_cast<std::uint32_t>(height) != swapchain_.extent.height) {
      if (AttemptResult again = recreate_swapchain(); !again) return again;
      stale = false;
    }
    // A new scale means new fonts, and the toolkit can be restarted only between two frames, so
    // this stands before NewFrame.
    if (apply_pixels_per_point_request(context, client.get())) {
      if (AttemptResult restarted = restart_toolkit(); !restarted) return restarted;
    }
    ImGui_ImplVulkan_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    begin_gui_input(window_, context, client.get(), events);
    ImGui::NewFrame();
    if (client) client->update(context);
    if (AttemptResult drawn = draw_frame(context, textures, stale); !drawn) return drawn;
    context.frame_drawn();
  }
  return std::monostate{};
}

}  // namespace

// Session, window and Vulkan objects are made in this order and destroyed in reverse, so the
// surface goes before its window and the window before GLFW ends. A failure at any step returns
// its reason as the result of the attempt.
AttemptResult run_vulkan_window(const WindowSettings& settings, const ClientFactory& create_client) {
  auto session = GlfwSession::start();
  if (!session) return velk::fail(session.error());
  glfwDefaultWindowHints();
  // Without this GLFW would make an OpenGL context for the window, and a window with a context
  // cannot be given a Vulkan surface.
  glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
  const float pixels_per_point = initial_pixels_per_point(settings);
  GlfwWindowPtr window = create_glfw_window(settings, pixels_per_point);
  if (!window) return velk::fail(fmt::format("no window for Vulkan: {}", glfw_error_text()));
  VulkanWindow vulkan(window.get());
  if (AttemptResult started = vulkan.start(); !started) return started;
  return vulkan.run(pixels_per_point, create_client);
}

}  // namespace telmor
