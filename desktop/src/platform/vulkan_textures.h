// The window's textures on Vulkan. The toolkit's Vulkan back end binds only its font: textures
// of the window are drawn by a pipeline of our own with a clamping sampler, switched to by draw
// callbacks that are put in front of every draw command naming one of them.
#pragma once

#include <vulkan/vulkan.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vulkan_support.h"
#include "platform/window_attempt.h"

struct ImDrawData;

namespace telmor {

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
  // After a frame's fence: the GPU is done with every texture released before it, and with the
  // staging buffers of the uploads that frame carried.
  void free_released();
  // At the start of a frame's commands, outside its render pass: the copies of every texture
  // uploaded since the last frame, so that all of them go in the frame's one submission.
  void record_uploads(VkCommandBuffer commands);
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
  AttemptResult stage(const RgbaView& image, Texture& texture);
  void destroy(Texture& texture);

  // A texture's pixels waiting in a host buffer for the next frame's commands.
  struct PendingUpload {
    std::unique_ptr<HostBuffer> staging;
    VkImage image = VK_NULL_HANDLE;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
  };

  GpuParts gpu_;
  VkSampler sampler_ = VK_NULL_HANDLE;
  VkDescriptorSetLayout set_layout_ = VK_NULL_HANDLE;
  VkDescriptorPool pool_ = VK_NULL_HANDLE;
  VkPipelineLayout layout_ = VK_NULL_HANDLE;
  VkPipeline pipeline_ = VK_NULL_HANDLE;
  std::map<VkDescriptorSet, Texture> live_;
  std::vector<Texture> released_;
  std::vector<PendingUpload> pending_;   // staged, not yet recorded
  std::vector<PendingUpload> in_flight_;  // recorded into the frame being drawn
};

}  // namespace telmor
