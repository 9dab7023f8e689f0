-- The settings of a homologated account and species that differ from the homologated key, one
-- row per changed value, kept apart per check (ID_VERIFICACAO, from SQ_VERIFICACAO_HOMOLOGACAO)
-- so that checks of several users never mix.
CREATE TABLE ZORVA_FIN.divergencia_homologacao_boleto (
    id_verificacao             NUMBER(15),
    sequencial_conta_corrente  NUMBER(10),
    id_especie_cobranca        NUMBER(10),
    sequencial_titulo_receber  NUMBER(10),
    campo_alterado             VARCHAR2(200),
    valor_antigo               VARCHAR2(4000),
    valor_novo                 VARCHAR2(4000)
);
CREATE INDEX ZORVA_FIN.IX_DIVERGENCIA_HOMOLOGACAO ON ZORVA_FIN.divergencia_homologacao_boleto (id_verificacao);
