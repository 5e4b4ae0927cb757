// The window's textures on Vulkan. The toolkit's Vulkan back end binds only its font: textures
// of the window are drawn by a pipeline of our own with a clamping sampler, switched to by draw
// callbacks that are put in front of every draw command naming one of them.
#pragma once

#include <vulkan/vulkan.h>

#include <map>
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
  VkCommandBuffer commands_ = VK_NULL_HANDLE;
  std::map<VkDescriptorSet, Texture> live_;
  std::vector<Texture> released_;
};

}  // namespace telmor
