// The texture service and its pipeline.
//
// Sections: drawing callback; service; pipeline; upload; frames.
#include "platform/vulkan_textures.h"

#include <imgui.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "platform/vulkan_shaders.h"

namespace telmor {
namespace {

// ---------------------------------------------------------------------------------------------
// Drawing callback

// The state a texture draw callback needs while the toolkit records one frame.
struct TextureDrawing {
  // The command buffer being recorded; it must be the one that the back end draws into.
  VkCommandBuffer commands = VK_NULL_HANDLE;
  VkPipeline pipeline = VK_NULL_HANDLE;
  VkPipelineLayout layout = VK_NULL_HANDLE;
  // Scale x and y, then translation x and y, in the order in which they are pushed to the vertex
  // shader.
  std::array<float, 4> scale_translate{};
};
// Global, because the toolkit hands a callback only the draw list and the command. prepare fills
// it, so prepare has to run before the back end records the draw data, and one frame must be
// recorded before the next is prepared.
TextureDrawing texture_drawing;

// Binds our pipeline and the texture's descriptor set (the callback's data) for the next draw
// command; viewport, scissor and buffers stay as the back end set them.
void bind_texture(const ImDrawList*, const ImDrawCmd* command) {
  // The back end calls this in place of a draw, for the commands that prepare inserted in front of
  // our textures.
  const TextureDrawing& d = texture_drawing;
  const auto set = static_cast<VkDescriptorSet>(command->UserCallbackData);
  vkCmdBindPipeline(d.commands, VK_PIPELINE_BIND_POINT_GRAPHICS, d.pipeline);
  vkCmdBindDescriptorSets(d.commands, VK_PIPELINE_BIND_POINT_GRAPHICS, d.layout, 0, 1, &set, 0, nullptr);
  // Pushed again after the pipeline change, because our layout is a different object from the back
  // end's and its constants cannot be relied on to carry over.
  vkCmdPushConstants(d.commands, d.layout, VK_SHADER_STAGE_VERTEX_BIT, 0, sizeof(d.scale_translate), d.scale_translate.data());
}

// The size of the descriptor pool. Each texture takes one set, and a released texture keeps its
// set until free_released, so both kinds count towards this number.
constexpr std::uint32_t kTextureSets = 512;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Service

VulkanTextures::~VulkanTextures() {
  // The device must outlive this object, since each handle below is destroyed through it.
  if (gpu_.device == VK_NULL_HANDLE) return;
  // The last frames may still sample the textures or copy from the staging buffers.
  vkDeviceWaitIdle(gpu_.device);
  // Uploads not yet recorded are dropped before the images they point to are destroyed; their
  // staging buffers go with them.
  pending_.clear();
  free_released();
  // The sets are freed one by one into the pool, so the pool is destroyed only after this loop.
  for (auto& [set, texture] : live_) destroy(texture);
  live_.clear();
  if (pipeline_ != VK_NULL_HANDLE) vkDestroyPipeline(gpu_.device, pipeline_, nullptr);
  if (layout_ != VK_NULL_HANDLE) vkDestroyPipelineLayout(gpu_.device, layout_, nullptr);
  if (pool_ != VK_NULL_HANDLE) vkDestroyDescriptorPool(gpu_.device, pool_, nullptr);
  if (set_layout_ != VK_NULL_HANDLE) vkDestroyDescriptorSetLayout(gpu_.device, set_layout_, nullptr);
  if (sampler_ != VK_NULL_HANDLE) vkDestroySampler(gpu_.device, sampler_, nullptr);
}

// One sampler, one set layout and one pool serve all textures. The pipeline comes last because its
// layout is built from the set layout. After a failure the destructor frees what was already made.
AttemptResult VulkanTextures::start() {
  auto sampler_info = vk_struct<VkSamplerCreateInfo>(VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO);
  sampler_info.magFilter = VK_FILTER_LINEAR;
  sampler_info.minFilter = VK_FILTER_LINEAR;
  sampler_info.mipmapMode = VK_SAMPLER_MIPMAP_MODE_NEAREST;
  // Clamping keeps linear filtering at a texture's edge from mixing in pixels of the opposite
  // edge.
  sampler_info.addressModeU = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
  sampler_info.addressModeV = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
  sampler_info.addressModeW = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
  // The textures have a single mip level, so there is no other level to choose.
  sampler_info.maxLod = 0.0f;
  if (VkResult r = vkCreateSampler(gpu_.device, &sampler_info, nullptr, &sampler_); r != VK_SUCCESS) {
    sampler_ = VK_NULL_HANDLE;
    return velk::fail(vk_failure("vkCreateSampler", r));
  }
  VkDescriptorSetLayoutBinding binding{};
  // upload writes its descriptor to this binding, number 0, and the type and count there have to
  // match these.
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
  if (VkResult r = make_sampler_set_pool(gpu_.device, kTextureSets, pool_); r != VK_SUCCESS) {
    pool_ = VK_NULL_HANDLE;
    return velk::fail(vk_failure("vkCreateDescriptorPool (textures)", r));
  }
  return make_pipeline();
}

// ---------------------------------------------------------------------------------------------
// Pipeline

// The toolkit's pipeline state (vertices, blending, dynamic viewport and scissor) with our layout.
AttemptResult VulkanTextures::make_pipeline() {
  // Four floats for the vertex stage, the same stage and size that bind_texture pushes. The two
  // have to change together.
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
  // Starts as null handles, so the cleanup below can tell which modules were made: if the second
  // fails, the first is still destroyed.
  std::array<VkShaderModule, 2> modules{};
  const std::array<std::pair<const std::uint32_t*, std::size_t>, 2> codes{
      {{vulkan_shaders::kVertex, sizeof(vulkan_shaders::kVertex)}, {vulkan_shaders::kFragment, sizeof(vulkan_shaders::kFragment)}}};
  for (std::size_t i = 0; i < modules.size(); ++i) {
    auto module_info = vk_struct<VkShaderModuleCreateInfo>(VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO);
    module_info.pCode = codes[i].first;
    // In bytes, not words; sizeof gives this because the shader codes are arrays.
    module_info.codeSize = codes[i].second;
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
  // The vertices come straight from the toolkit's buffers, so stride and offsets are taken from
  // its own vertex type. The colour is four bytes that reach the shader as values from 0 to 1.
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
  // Only the counts are given. The rectangles themselves are dynamic, so the ones that the back
  // end set remain in force when bind_texture switches the pipeline.
  viewport.viewportCount = 1;
  viewport.scissorCount = 1;
  auto raster = vk_struct<VkPipelineRasterizationStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO);
  raster.polygonMode = VK_POLYGON_MODE_FILL;
  // No culling, so triangles are drawn whichever way they are wound.
  raster.cullMode = VK_CULL_MODE_NONE;
  raster.frontFace = VK_FRONT_FACE_COUNTER_CLOCKWISE;
  raster.lineWidth = 1.0f;
  auto multisample = vk_struct<VkPipelineMultisampleStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO);
  multisample.rasterizationSamples = VK_SAMPLE_COUNT_1_BIT;
  // Straight alpha, as the toolkit blends.
  VkPipelineColorBlendAttachmentState blend{};
  // With source alpha 0.5, a source colour of 1.0 over 0.2 gives 0.5 + 0.1 = 0.6. Alpha adds up
  // separately: 0.5 over an opaque target gives 0.5 + 0.5 = 1, so the target stays opaque.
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
  // All zero, which leaves the depth and stencil tests off; the draw order alone decides what is
  // on top.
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
  // The pipeline works only in this render pass or a compatible one, so the render pass must exist
  // before start is called.
  info.renderPass = gpu_.render_pass;
  info.subpass = 0;
  const VkResult r = vkCreateGraphicsPipelines(gpu_.device, VK_NULL_HANDLE, 1, &info, nullptr, &pipeline_);
  // A finished pipeline no longer needs its shader modules, and a failed one has no use for them,
  // so they go before the result is checked.
  for (VkShaderModule made : modules) vkDestroyShaderModule(gpu_.device, made, nullptr);
  if (r != VK_SUCCESS) {
    pipeline_ = VK_NULL_HANDLE;
    return velk::fail(vk_failure("vkCreateGraphicsPipelines (textures)", r));
  }
  return std::monostate{};
}

// ---------------------------------------------------------------------------------------------
// Upload

void VulkanTextures::destroy(Texture& texture) {
  // The set refers to the view, the view to the image and the image to the memory, so they are
  // freed in that order. Null handles are skipped, which lets upload use this for a half-made
  // texture. The GPU must have finished with the texture.
  if (texture.set != VK_NULL_HANDLE) vkFreeDescriptorSets(gpu_.device, pool_, 1, &texture.set);
  if (texture.view != VK_NULL_HANDLE) vkDestroyImageView(gpu_.device, texture.view, nullptr);
  if (texture.image != VK_NULL_HANDLE) vkDestroyImage(gpu_.device, texture.image, nullptr);
  if (texture.memory != VK_NULL_HANDLE) vkFreeMemory(gpu_.device, texture.memory, nullptr);
  texture = Texture{};
}

velk::Result<TextureHandle> VulkanTextures::upload(std::string_view name, const RgbaView& image) {
  // Makes the image, its memory, view and descriptor set at once, but only queues the pixels: they
  // reach the image when record_uploads runs. The returned handle can be used in draw data before
  // that, as long as the copy is recorded ahead of the draws.
  VkPhysicalDeviceProperties properties;
  vkGetPhysicalDeviceProperties(gpu_.physical, &properties);
  // Checked before anything is made, so this return has nothing to free.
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
  // Written once by the copy in record_uploads, then only sampled.
  image_info.usage = VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
  image_info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
  image_info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
  // Frees the parts made so far and puts the texture's name in front of the reason. It works on
  // the local texture, so it may be used only until that is moved into live_.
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
  // Leaves before the placeholder type index 0 could be used.
  if (!type) return failed("no device memory for it");
  if (VkResult r = vkAllocateMemory(gpu_.device, &allocate, nullptr, &texture.memory); r != VK_SUCCESS) {
    texture.memory = VK_NULL_HANDLE;
    return failed(vk_failure("vkAllocateMemory", r));
  }
  // The view below can be made only for an image that already has its memory.
  vkBindImageMemory(gpu_.device, texture.image, texture.memory, 0);
  if (VkResult r = make_colour_view(gpu_.device, texture.image, VK_FORMAT_R8G8B8A8_UNORM, texture.view); r != VK_SUCCESS) {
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
  // Names the layout that the image will have when it is drawn, not its present one;
  // record_uploads brings it there.
  VkDescriptorImageInfo descriptor{sampler_, texture.view, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
  auto write = vk_struct<VkWriteDescriptorSet>(VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET);
  write.dstSet = texture.set;
  write.descriptorCount = 1;
  write.descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
  write.pImageInfo = &descriptor;
  vkUpdateDescriptorSets(gpu_.device, 1, &write, 0, nullptr);
  // The last step that returns a failure, on purpose: the queued upload holds the image handle, so
  // a failure after it would leave pending_ pointing to a destroyed image.
  if (AttemptResult staged = stage(image, texture); !staged) return failed(staged.error());
  // Copied out first, because it is the key in live_ and is still needed for the handle after the
  // texture has been moved.
  const VkDescriptorSet set = texture.set;
  live_.emplace(set, std::move(texture));
  // The handle is the descriptor set's own value. release turns it back into the key, and prepare
  // compares the same value with a draw command's TextureId.
  return TextureHandle{reinterpret_cast<std::uint64_t>(set)};
}

// Into a host-visible staging buffer; the copy to the image goes with the next frame's commands.
AttemptResult VulkanTextures::stage(const RgbaView& image, Texture& texture) {
  // The pixels have to be tightly packed RGBA, four bytes each, since the later copy reads width x
  // height x 4 bytes: 256x128 needs 131072.
  VELK_TRY(staging, HostBuffer::make(gpu_, image.rgba.size(), VK_BUFFER_USAGE_TRANSFER_SRC_BIT, "upload"));
  void* mapped = nullptr;
  if (staging.map(&mapped) != VK_SUCCESS) return velk::fail("no host-visible Vulkan memory for the upload");
  std::memcpy(mapped, image.rgba.data(), image.rgba.size());
  staging.unmap();
  // HostBuffer cannot be assigned, so it is held by pointer, which lets the queue entries move
  // between pending_ and in_flight_.
  pending_.push_back(PendingUpload{std::make_unique<HostBuffer>(std::move(staging)), texture.image, image.width, image.height});
  return std::monostate{};
}

void VulkanTextures::record_uploads(VkCommandBuffer commands) {
  // Must be recorded outside a render pass, where copies are not allowed, and before the draws
  // that sample these images.
  for (PendingUpload& upload : pending_) {
    // The undefined old layout lets the driver discard the contents, which is fine because the
    // copy overwrites the whole image.
    image_barrier(commands, upload.image,
                  {.from = VK_IMAGE_LAYOUT_UNDEFINED,
                   .to = VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                   .src_access = 0,
                   .dst_access = VK_ACCESS_TRANSFER_WRITE_BIT,
                   .src_stage = VK_PIPELINE_STAGE_HOST_BIT,
                   .dst_stage = VK_PIPELINE_STAGE_TRANSFER_BIT});
    const VkBufferImageCopy region = whole_image_copy(upload.width, upload.height);
    vkCmdCopyBufferToImage(commands, upload.staging->buffer(), upload.image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1,
                           &region);
    // Makes fragment shaders wait until the copy is done and its pixels are visible, and moves the
    // image to the layout that its descriptor names.
    image_barrier(commands, upload.image,
                  {.from = VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                   .to = VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
                   .src_access = VK_ACCESS_TRANSFER_WRITE_BIT,
                   .dst_access = VK_ACCESS_SHADER_READ_BIT,
                   .src_stage = VK_PIPELINE_STAGE_TRANSFER_BIT,
                   .dst_stage = VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT});
    // The GPU reads the staging buffer only when the commands execute, so it has to stay alive
    // until free_released.
    in_flight_.push_back(std::move(upload));
  }
  // Only moved-from entries are left; without this they would be recorded again next frame.
  pending_.clear();
}

// ---------------------------------------------------------------------------------------------
// Frames

void VulkanTextures::release(TextureHandle handle) {
  const auto found = live_.find(reinterpret_cast<VkDescriptorSet>(handle.id));
  // An unknown handle, or one released before, is ignored.
  if (found == live_.end()) return;
  // A copy not recorded yet still goes with the next frame, which may draw it; the image is
  // freed after that frame.
  released_.push_back(std::move(found->second));
  live_.erase(found);
}

// Call this only when the GPU has finished the frame that used these textures and staging buffers.
// A texture released with its upload still pending also needs record_uploads to run first, or the
// queued copy would name a destroyed image.
void VulkanTextures::free_released() {
  in_flight_.clear();
  for (Texture& texture : released_) destroy(texture);
  released_.clear();
}

// Rewrites the draw lists so that each draw with one of our textures is framed by two callbacks:
// one switches to our pipeline, the other has the back end restore its own. A list of font, ours,
// font becomes font, bind, ours, reset, font.
void VulkanTextures::prepare(ImDrawData* draw_data, VkCommandBuffer commands) {
  texture_drawing.commands = commands;
  texture_drawing.pipeline = pipeline_;
  texture_drawing.layout = layout_;
  // The back end's projection: points of the display to clip space.
  const float scale_x = 2.0f / draw_data->DisplaySize.x;
  const float scale_y = 2.0f / draw_data->DisplaySize.y;
  // For a display 800 wide at position 100, the scale is 0.0025 and the translation -1.25: x = 100
  // maps to -1 and x = 900 to 1.
  texture_drawing.scale_translate = {scale_x, scale_y, -1.0f - draw_data->DisplayPos.x * scale_x,
                                     -1.0f - draw_data->DisplayPos.y * scale_y};
  // With no texture of ours no command can need wrapping, so the lists stay as they are.
  if (live_.empty() && released_.empty()) return;
  for (int n = 0; n < draw_data->CmdListsCount; ++n) {
    // A reference, so that the swap at the end changes the very list that the back end will draw.
    ImVector<ImDrawCmd>& list = draw_data->CmdLists[n]->CmdBuffer;
    ImVector<ImDrawCmd> prepared;
    bool changed = false;
    for (const ImDrawCmd& command : list) {
      const auto set = static_cast<VkDescriptorSet>(command.TextureId);
      // Released textures count as well: one may have been released after this frame's draw
      // commands were made. The id is only compared, never used as a handle, so another owner's
      // texture id does no harm here.
      const bool ours = live_.contains(set) || std::any_of(released_.begin(), released_.end(),
                                                           [&](const Texture& texture) { return texture.set == set; });
      // Callbacks already in the list and draws with other textures pass through unchanged and in
      // their place.
      if (command.UserCallback != nullptr || !ours) {
        prepared.push_back(command);
        continue;
      }
      // Starts as a copy so that it keeps the draw's clip rectangle and offsets; with no elements
      // it draws nothing itself.
      ImDrawCmd bind = command;
      bind.ElemCount = 0;
      bind.UserCallback = bind_texture;
      // This is where bind_texture finds the descriptor set to bind.
      bind.UserCallbackData = set;
      prepared.push_back(bind);
      prepared.push_back(command);
      ImDrawCmd back = bind;
      // A special value that the back end recognises rather than calls. Without it the following
      // commands would still be drawn with our pipeline.
      back.UserCallback = ImDrawCallback_ResetRenderState;
      back.UserCallbackData = nullptr;
      prepared.push_back(back);
      changed = true;
    }
    // An untouched list keeps its own buffer, and the copy is dropped.
    if (changed) list.swap(prepared);
  }
}

}  // namespace telmor
