    public static function find(array $ids): ?array
    {
        if (empty($ids)) {
            return null;
        }
        return array_map(fn($id) => self::load($id), $ids);
    }
