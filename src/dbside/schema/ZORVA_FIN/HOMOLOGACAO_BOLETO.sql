-- Boleto layouts approved for printing, per current account and collection species.
CREATE TABLE ZORVA_FIN.homologacao_boleto (
    id_especie_cobranca        NUMBER(10) NOT NULL,
    sequencial_conta_corrente  NUMBER(10) NOT NULL,
    versao_patch               VARCHAR2(30),
    homologado                 NUMBER(1),
    chave_boleto               VARCHAR2(4000),
    -- The key stored while the pair is homologated (homologado empty or 0), when and by whom, and the
    -- layout version of the key.
    id_homologacao_boleto          NUMBER(10),
    data_chave_boleto              DATE,
    usuario_chave_boleto           VARCHAR2(30),
    versao_chave_boleto            VARCHAR2(10)
);
