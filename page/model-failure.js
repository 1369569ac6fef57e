// Why a model could not be loaded, in words a user can read on the message line.
export const NOT_VRM_REASON = 'VRM 파일이 아닙니다';
export const DAMAGED_REASON = '파일이 손상되었거나 잘렸습니다';
export const TEXTURE_REASON = '텍스처를 읽을 수 없습니다';

// A failure the page itself recognised: its message is already the reason to show.
export class ModelFailure extends Error {}
